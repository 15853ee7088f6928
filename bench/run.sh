#!/usr/bin/env bash
# Times `rideridu-cli gpx` over N generated photographs against the floor (open,
# read 4 kB, close each file), exiv2 printing the GPS tags and exiftool writing
# GPX, all in one run on a warm cache; then the peak memory of the CLI at N and
# 10 N photographs.
#
# Usage: bench/run.sh BUILD_DIR [N]   (BENCH_WORK: scratch folder, default
# /tmp/rideridu-bench; RUNS: runs per command, default 5; EXIFTOOL_RUNS: 1)
set -euo pipefail

build=$(cd "${1:?usage: bench/run.sh BUILD_DIR [N]}" && pwd)
n=${2:-10000}
work=${BENCH_WORK:-/tmp/rideridu-bench}
runs=${RUNS:-5}
exiftool_runs=${EXIFTOOL_RUNS:-1}
here=$(cd "$(dirname "$0")" && pwd)
stage=$build/stage
cli=$stage/rideridu-cli
floor=$stage/rideridu_bench_floor

mkdir -p "$work"
if [ ! -f "$work/base.jpg" ]; then
  # A real JPEG picture of a few hundred kB behind every photo's Exif segment.
  convert -seed 1 -size 1600x1200 plasma:fractal -quality 88 "$work/base.jpg"
fi

corpus=$work/photos-$n
if [ "$(find "$corpus" -maxdepth 1 -iname '*.jpg' 2>/dev/null | wc -l)" -ne "$n" ]; then
  rm -rf "$corpus"
  "$stage/rideridu_bench_corpus" "$work/base.jpg" "$corpus" "$n"
fi
# Ten times as many names for the memory check: hard links to the same
# photographs, so the disk holds one copy.
big=$work/photos-$((n * 10))
if [ "$(find "$big" -maxdepth 1 -iname '*.jpg' 2>/dev/null | wc -l)" -ne $((n * 10)) ]; then
  rm -rf "$big"
  "$stage/rideridu_bench_corpus" --links "$corpus" "$big" 10
fi

echo "corpus: $n photos, $(du -sh --apparent-size "$corpus" | cut -f1) in $corpus"
cat "$corpus"/IMG_* > /dev/null  # warm the cache

csv=$work/times.csv
hyperfine --style basic --warmup 1 --runs "$runs" --export-csv "$csv.fast" \
  -n floor "$floor '$corpus'" \
  -n rideridu-cli "$cli gpx '$corpus'" \
  -n exiv2 "exiv2 -q -g Exif.GPSInfo.GPSLatitude -g Exif.GPSInfo.GPSLongitude -g Exif.GPSInfo.GPSAltitude -Pkv '$corpus'/IMG_* > /dev/null"
hyperfine --style basic --runs "$exiftool_runs" --export-csv "$csv.exiftool" \
  -n exiftool "exiftool -fast -n -q -p '$here/gpx.fmt' -ext jpg '$corpus' > /dev/null"
{ cat "$csv.fast"; tail -n +2 "$csv.exiftool"; } > "$csv"

peak() {  # peak resident memory in kB of rideridu-cli gpx over a folder
  /usr/bin/time -v "$cli" gpx "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'
}
peak_n=$(peak "$corpus")
peak_10n=$(peak "$big")

# command,mean,stddev,median,user,system,min,max
awk -F, -v n="$n" -v peak_n="$peak_n" -v peak_10n="$peak_10n" '
  NR > 1 { median[$1] = $4 }
  END {
    printf "\nmedian seconds for %d photos:\n", n
    for (c in median) printf "  %-13s %9.3f  (%.3f ms a photo)\n", c, median[c], median[c] * 1000 / n
    printf "\nrideridu-cli / floor:    %.2f\n", median["rideridu-cli"] / median["floor"]
    printf "exiv2 / rideridu-cli:    %.1f\n", median["exiv2"] / median["rideridu-cli"]
    printf "exiftool / rideridu-cli: %.1f\n", median["exiftool"] / median["rideridu-cli"]
    printf "\npeak memory of rideridu-cli gpx: %d kB at %d photos, %d kB at %d photos\n",
           peak_n, n, peak_10n, n * 10
  }' "$csv"
