#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Rideridu.
# Idempotent: when everything is present it only checks and returns quickly.
# SPDX-License-Identifier: MIT
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxkbcommon-dev
  libcli11-dev nlohmann-json3-dev libpugixml-dev libexpat1-dev libsimdjson-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  chromium
  gpsbabel xvfb xauth imagemagick fonts-liberation util-linux
  libimage-exiftool-perl exiv2 hyperfine time
  ccache strace valgrind linux-perf
  libjs-leaflet libturbojpeg0-dev libheif-dev liburing-dev
  openbox x11-apps x11-utils xdotool desktop-file-utils appstream help2man dpkg-dev fakeroot groff-base
  lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The machine's Node.js may come with its own npm (not Debian's package): only ask
# apt for them when the commands are missing.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages pinned in lock files: the scripts the Open map carries inside
# itself (read by the build from output/third_party/node_modules), and
# playwright-core, which drives Debian's chromium in the page tests. A copy of
# the lock file beside the installed modules marks what is there.
for dir in output/third_party tests/pages; do
  if [ -f "$dir/package-lock.json" ]; then
    stamp=$dir/node_modules/.rideridu-lock
    if ! cmp -s "$dir/package-lock.json" "$stamp" 2>/dev/null; then
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
      cp "$dir/package-lock.json" "$stamp"
    fi
  fi
done
