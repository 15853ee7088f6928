#!/usr/bin/env bash
# Times the library sweep over a tree of N photographs (100 to a folder, ten
# folders to a parent, each a real photograph of shared/photos cut after its
# first 64 KiB) against the one-thread floor (walk, open, read 4 kB, close),
# with a warm page cache and then a cold one (caches dropped before every run):
# `rideridu-cli gpx --recursive` at the default threads and the sweep's core at
# several thread counts; then peak memory. Prints the tables of bench/README.md.
#
# Usage: bench/library_tree.sh [--build DIR] [--no-cold] [N]
#   N              default 100000
# Environment: RUNS (default 5), COLD_RUNS (default 3), JOBS (thread counts of
#   the core runs, default "1 2 4 8 16"), BENCH_SCRATCH (default
#   /work/bench-scratch; the tree is kept there as library-N for the next run),
#   BENCH_PHOTOS (default ../shared/photos of the checkout), BEFORE (another
#   build's rideridu-cli, timed beside this one's as gpx-r-before).
set -Eeuo pipefail
trap 'echo "bench/library_tree.sh: failed at line $LINENO" >&2' ERR

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
cold=1
n=100000
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --no-cold) cold=0; shift ;;
    -h | --help) sed -n '2,/^set /{/^#/p}' "$0"; exit 0 ;;
    *) n=$1; shift ;;
  esac
done
runs=${RUNS:-5}
cold_runs=${COLD_RUNS:-3}
jobs_list=${JOBS:-1 2 4 8 16}
scratch=${BENCH_SCRATCH:-/work/bench-scratch}
photos=${BENCH_PHOTOS:-$root/../shared/photos}
[ -d "$photos" ] || photos=/work/shared/photos
stage=$build/stage
cli=$stage/rideridu-cli
drop='sync; echo 3 > /proc/sys/vm/drop_caches'

cmake --build "$build" --target rideridu-cli rideridu_bench_corpus \
  rideridu_bench_floor rideridu_bench_sweep >/dev/null

tree=$scratch/library-$n
if [ "$(find "$tree" -name '*.jpg' -o -name '*.JPG' 2>/dev/null | wc -l)" -ne "$n" ]; then
  rm -rf "$tree"
  "$stage/rideridu_bench_corpus" --tree "$photos" "$tree" "$n"
fi
sync
results=$scratch/results-tree-$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$results"
log() { echo "$*" | tee -a "$results/summary.md"; }
load() { uptime | sed 's/.*load average: //'; }

commands=(-n floor "$stage/rideridu_bench_floor -r '$tree'")
if "$cli" gpx --help 2>&1 | grep -q -- --recursive; then
  commands+=(-n gpx-r "$cli gpx --recursive --quiet -o '$results/Data.gpx' '$tree'")
fi
if [ -n "${BEFORE:-}" ]; then
  commands+=(-n gpx-r-before "$BEFORE gpx --recursive --quiet -o '$results/Data-before.gpx' '$tree'")
fi
for j in $jobs_list; do
  commands+=(-n "core-j$j" "$stage/rideridu_bench_sweep -r --jobs $j '$tree'")
done

log "# Library tree: $n photographs in $((n / 100)) folders ($(du -sh --apparent-size "$tree" | cut -f1))"
log ""
log "- machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo) RAM, $(df --output=source "$tree" | tail -1)"
log "- $("$stage/rideridu_bench_sweep" -r "$tree")"

measure() {  # $1 the cache state, $2 runs, the rest hyperfine's options
  local state=$1 count=$2
  shift 2
  log ""
  log "## $state cache (load average before: $(load))"
  # -i: gpx exits 1 when a photograph was left out (0° 0°, cut files).
  hyperfine -i --style basic --export-json "$results/$state.json" --runs "$count" \
    "$@" "${commands[@]}" >"$results/$state.log"
  log "(load average after: $(load))"
  log ""
  jq -r '(.results[] | select(.command == "floor") | .median) as $f
    | "| command | median s | user s | system s | / floor |",
      "|---|---|---|---|---|",
      (.results[] | "| \(.command) | \(.median * 1000 | round / 1000) | \(.user * 100 | round / 100) | \(.system * 100 | round / 100) | \(.median / $f * 100 | round / 100) |")' \
    "$results/$state.json" | tee -a "$results/summary.md"
}

# Warm: the bytes every command reads are put in the page cache before each
# run, as other work on a shared machine may drop the caches between runs.
warm="$stage/rideridu_bench_sweep -r --jobs 4 '$tree' >/dev/null"
measure warm "$runs" --prepare "$warm"
if [ "$cold" = 1 ]; then
  if sh -c "$drop" 2>/dev/null; then
    measure cold "$cold_runs" --prepare "$drop"
  else
    log ""
    log "Cold cache: NOT MEASURED, dropping the caches is not permitted here."
  fi
fi

# The last line of time's output; gpx's own exit status 1 (photographs left
# out) is no failure here.
peak() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }
log ""
sh -c "$warm"
log "## Peak resident memory (warm)"
log ""
log "| command | peak kB |"
log "|---|---|"
log "| floor | $(peak "$stage/rideridu_bench_floor" -r "$tree") |"
log "| core, default threads | $(peak "$stage/rideridu_bench_sweep" -r "$tree") |"
if "$cli" gpx --help 2>&1 | grep -q -- --recursive; then
  log "| rideridu-cli gpx -r | $(peak "$cli" gpx -r --quiet -o "$results/Data.gpx" "$tree") |"
fi
log ""
log "Finished $(date -u '+%H:%M UTC'), load average $(load). (results in $results)"
