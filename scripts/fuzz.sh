#!/usr/bin/env bash
# Fuzzes the photo reader for a given number of seconds with one worker.
#   scripts/fuzz.sh SECONDS [more libFuzzer options]
# FUZZER=rideridu_sweep_differential_fuzzer fuzzes the sweep's position read
# against the full read instead; both share the corpus.
# Builds the fuzz target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in $BUILD_DIR (default build-fuzz), seeds it from the test photo builder (not
# from the real photographs, whose licences do not all allow keeping pieces of
# them here; the damaged-photos test covers those), and grows fuzz/corpus, which
# is minimised again after a run that found nothing. Crashes land in
# $BUILD_DIR/fuzz-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [libFuzzer options]}
shift
build_dir=${BUILD_DIR:-build-fuzz}
max_len=${MAX_LEN:-16384}

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DRIDERIDU_FUZZ=ON \
    -DRIDERIDU_SANITIZE=address,undefined -DRIDERIDU_BUILD_APP=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
fuzzer_name=${FUZZER:-rideridu_read_photo_fuzzer}
cmake --build "$build_dir" --target "$fuzzer_name" rideridu_fuzz_seeds -j2

seeds="$build_dir/fuzz-seeds"
rm -rf "$seeds"
"$build_dir/stage/rideridu_fuzz_seeds" "$seeds"

fuzzer="$build_dir/stage/$fuzzer_name"
limits=(-max_len="$max_len" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512)
mkdir -p fuzz/corpus "$build_dir/fuzz-artifacts"
# Corpus first: new inputs are written there; the seed folder is only read.
"$fuzzer" fuzz/corpus "$seeds" "${limits[@]}" -dict=fuzz/read_photo.dict \
  -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build_dir/fuzz-artifacts/" "$@"

# Keep only the inputs that add coverage, so the kept corpus stays small.
merged="$build_dir/fuzz-merged"
rm -rf "$merged" && mkdir -p "$merged"
"$fuzzer" -merge=1 "$merged" fuzz/corpus "${limits[@]}"
rm -rf fuzz/corpus && mv "$merged" fuzz/corpus
