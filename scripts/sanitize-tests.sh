#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (gcc) and runs it; any sanitizer report fails the run.
#   scripts/sanitize-tests.sh [--with-app]
# The build folder is $BUILD_DIR (default build-asan); without --with-app the Qt
# program and its tests are left out to keep the run short.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-asan}
with_app=OFF
if [ "${1:-}" = "--with-app" ]; then with_app=ON; fi

# -O1 with light debug information: the sanitizers' usual level, and a much
# quicker build than -O2 -g.
CC=gcc CXX=g++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DRIDERIDU_SANITIZE=address,undefined -DRIDERIDU_BUILD_APP="$with_app" -DRIDERIDU_FUZZ=OFF
cmake --build "$build_dir" -j"${JOBS:-2}"

# Leaks count as failures; a report stops the test that made it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j"${JOBS:-2}" --timeout 300
