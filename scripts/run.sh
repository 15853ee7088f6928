#!/usr/bin/env bash
# Installs what is missing, builds, and starts Rideridu from its program folder.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build/stage
exec ./Rideridu "$@"
