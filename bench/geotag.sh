#!/usr/bin/env bash
# The geotagging benchmark: a generated location history of N points (about
# 100 bytes a point: 10,000,000 points are about 1 GB) and the same track as
# GPX, read warm, side by side with `cat FILE > /dev/null` in the same run;
# the peak memory; and matching 100,000 photograph times against the track.
#
# The read is timed in wall time and in CPU time (user + system), which the
# other work on a shared machine moves less.
#
# Usage: bench/geotag.sh BUILD_DIR [N]   (BENCH_WORK: scratch folder, default
# /tmp/rideridu-bench; RUNS: runs per file, default 3)
set -euo pipefail

build=$(cd "${1:?usage: bench/geotag.sh BUILD_DIR [N]}" && pwd)
n=${2:-10000000}
work=${BENCH_WORK:-/tmp/rideridu-bench}
runs=${RUNS:-3}
stage=$build/stage
mkdir -p "$work"

for kind in json gpx; do
  file=$work/track-$n.$kind
  [ -s "$file" ] || "$stage/rideridu_bench_track" "$kind" "$n" "$file"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { # command... -> wall seconds
  local t0 t1
  t0=$(date +%s.%N); "$@" >/dev/null; t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}

echo "machine: $(nproc) cores, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in json gpx; do
  file=$work/track-$n.$kind
  size=$(stat -c %s "$file")
  cat "$file" >/dev/null  # warm
  cat_s=$(for _ in $(seq "$runs"); do seconds cat "$file"; done | median)
  line=""
  read_s=$(for _ in $(seq "$runs"); do
             line=$("$stage/rideridu_bench_geotag" "$file" 100000)
             echo "$line" >&2
             echo "$line" | sed 's/.*read_s=\([0-9.]*\).*/\1/'
           done 2>"$work/geotag-$kind.log" | median)
  last=$(tail -1 "$work/geotag-$kind.log")
  printf '%s: %d MB, %d points\n' "$kind" $((size / 1000000)) "$n"
  printf '  cat > /dev/null  %.3f s  %.0f MB/s\n' "$cat_s" \
    "$(echo "$size / 1000000 / $cat_s" | bc -l)"
  printf '  read (median)    %.3f s  %.0f MB/s  (%.1f x cat)\n' "$read_s" \
    "$(echo "$size / 1000000 / $read_s" | bc -l)" \
    "$(echo "$read_s / $cat_s" | bc -l)"
  cpu_s=$(sed 's/.*read_cpu_s=\([0-9.]*\).*/\1/' "$work/geotag-$kind.log" | median)
  printf '  read CPU (median) %.3f s  %.0f MB/s\n' "$cpu_s" \
    "$(echo "$size / 1000000 / $cpu_s" | bc -l)"
  echo "  last run: $last"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
