#!/usr/bin/env bash
# Times the Open map over the library tree (bench/library_tree.sh's tree: 100
# photographs to a folder) side by side with the warm `gpx -r` sweep of the
# same tree: the first run (no thumbnails yet), the second (thumbnails
# unchanged), and how long Ctrl-C (SIGINT) takes to end a run during the
# thumbnails. Medians of RUNS runs; the load average is printed with them.
#
# Usage: bench/open_map.sh [--build DIR] [N]
#   N              default 10000
# Environment: RUNS (default 3), BENCH_SCRATCH (default /work/bench-scratch),
#   BENCH_PHOTOS (default ../shared/photos of the checkout).
set -Eeuo pipefail
trap 'echo "bench/open_map.sh: failed at line $LINENO" >&2' ERR

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
n=10000
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    -h | --help) sed -n '2,/^set /{/^#/p}' "$0"; exit 0 ;;
    *) n=$1; shift ;;
  esac
done
runs=${RUNS:-3}
scratch=${BENCH_SCRATCH:-/work/bench-scratch}
photos=${BENCH_PHOTOS:-$root/../shared/photos}
[ -d "$photos" ] || photos=/work/shared/photos
stage=$build/stage
cli=$stage/rideridu-cli

cmake --build "$build" --target rideridu-cli rideridu_bench_corpus >/dev/null

tree=$scratch/library-$n
if [ "$(find "$tree" -name '*.jpg' -o -name '*.JPG' 2>/dev/null | wc -l)" -ne "$n" ]; then
  rm -rf "$tree"
  "$stage/rideridu_bench_corpus" --tree "$photos" "$tree" "$n"
fi
pages=$scratch/open-map-pages-$n
mkdir -p "$pages"
load() { uptime | sed 's/.*load average: //'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds of one run of the command "$@" (its exit status ignored: a
# tree with cut photos and 0° 0° makes gpx exit 1).
time_ms() {
  local start
  start=$(now_ms)
  "$@" >/dev/null 2>&1 || true
  echo $(($(now_ms) - start))
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

gpx() { "$cli" gpx -r --quiet -o "$pages/Data.gpx" "$tree"; }
open_map() { "$cli" openmap -r --quiet -o "$pages/OpenMap.htm" "$tree"; }

echo "# Open map over $n photographs ($(nproc) cores, load average $(load))"
gpx >/dev/null 2>&1 || true  # the cache warmed
sweep=$(for _ in $(seq "$runs"); do time_ms gpx; done | median)
first=$(for _ in $(seq "$runs"); do
  rm -rf "$pages/OpenMap_files" "$pages/OpenMap.htm"
  time_ms open_map
done | median)
second=$(for _ in $(seq "$runs"); do time_ms open_map; done | median)

# Ctrl-C once a few hundred thumbnails are written. Job control on: a
# background job of a script otherwise starts with SIGINT ignored.
set -m
stops=()
for _ in $(seq "$runs"); do
  rm -rf "$pages/OpenMap_files"
  # The program itself, not a subshell, gets the signal.
  "$cli" openmap -r --quiet -o "$pages/OpenMap.htm" "$tree" >/dev/null 2>&1 &
  pid=$!
  until [ "$(ls -f "$pages/OpenMap_files" 2>/dev/null | wc -l)" -gt 300 ] ||
    ! kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
  sent=$(date +%s%N)
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" || true
  stops+=($((($(date +%s%N) - sent) / 1000000)))
done
set +m
stop=$(printf '%s\n' "${stops[@]}" | median)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo ""
echo "| run | median ms | / warm gpx -r | target |"
echo "|---|---|---|---|"
echo "| warm gpx -r | $sweep | 1.00 | |"
echo "| openmap -r, first run | $first | $(ratio "$first" "$sweep") | <= 10 |"
echo "| openmap -r, thumbnails unchanged | $second | $(ratio "$second" "$sweep") | <= 1.5 |"
echo "| Ctrl-C during thumbnails, ms to exit | $stop (runs: ${stops[*]}) | | <= 100 |"
echo ""
echo "Finished $(date -u '+%H:%M UTC'), load average $(load)."
