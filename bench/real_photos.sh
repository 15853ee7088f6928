#!/usr/bin/env bash
# Times `rideridu-cli gpx` over N copies of the real photographs against the
# floor (open, read 4 kB, close each file), exiv2 printing the GPS tags and
# exiftool writing GPX, with a warm page cache and then a cold one (caches
# dropped before every run); then the CLI's peak memory at N and 10 N photos.
# Prints the tables that bench/README.md keeps.
#
# Usage: bench/real_photos.sh [--build DIR] [--vs DIR] [--no-cold] [--no-exiftool] [N]
#   N                default 10000
#   --build DIR      build folder holding stage/ (default: build/ of this checkout;
#                    the targets the benchmark runs are brought up to date)
#   --vs DIR         the build folder of an earlier checkout: its rideridu-cli (and
#                    its rideridu_bench_read, the reader alone, when it has one)
#                    are timed in the same runs, and the ratios new / earlier
#                    printed
#   --no-cold        warm cache only
#   --no-exiftool    leave exiftool out (20 to 40 ms a photo here, the slowest)
# Environment: RUNS (runs of the floor and the CLI, default 5), COLD_RUNS
#   (the same with cold caches, default 5), EXIV2_RUNS (default 3, warm and cold),
#   EXIFTOOL_PHOTOS (exiftool runs once over the first this many photos,
#   default 2000 or N if smaller, to keep the run within about ten minutes;
#   its ratios are per photo),
#   BENCH_PHOTOS (the photos to copy, default ../shared/photos of the checkout),
#   BENCH_SCRATCH (default /work/bench-scratch), BENCH_CORPUS (a folder to
#   build once and keep; by default the corpus is a temporary folder under
#   BENCH_SCRATCH, removed at the end). Results (hyperfine JSON and the
#   printed summary) stay in BENCH_SCRATCH/results-DATE.
set -Eeuo pipefail
trap 'echo "bench/real_photos.sh: failed at line $LINENO" >&2' ERR

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
cold=1
exiftool=1
vs=""
n=10000
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --vs) vs=$(cd "$2" && pwd); shift 2 ;;
    --no-cold) cold=0; shift ;;
    --no-exiftool) exiftool=0; shift ;;
    -h | --help) sed -n '2,/^set /{/^#/p}' "$0"; exit 0 ;;
    *) n=$1; shift ;;
  esac
done
runs=${RUNS:-5}
cold_runs=${COLD_RUNS:-5}
exiv2_runs=${EXIV2_RUNS:-3}
exiftool_n=${EXIFTOOL_PHOTOS:-2000}
[ "$exiftool_n" -le "$n" ] || exiftool_n=$n
scratch=${BENCH_SCRATCH:-/work/bench-scratch}
photos=${BENCH_PHOTOS:-$root/../shared/photos}
[ -d "$photos" ] || photos=/work/shared/photos
stage=$build/stage
cli=$stage/rideridu-cli
floor=$stage/rideridu_bench_floor
drop='sync; echo 3 > /proc/sys/vm/drop_caches'

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  echo "no configured build in $build: run scripts/build.sh first" >&2
  exit 1
fi
cmake --build "$build" --target rideridu-cli rideridu_bench_corpus \
  rideridu_bench_floor rideridu_bench_read >/dev/null
reader=$stage/rideridu_bench_read

mkdir -p "$scratch"
results=$scratch/results-$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$results"
temp=""
cleanup() { [ -z "$temp" ] || rm -rf "$temp"; }
trap cleanup EXIT
if [ -n "${BENCH_CORPUS:-}" ]; then
  corpus=$BENCH_CORPUS
else
  temp=$(mktemp -d "$scratch/real-XXXXXX")
  corpus=$temp/photos
fi
big=${corpus%/}-x10
# The same commands of the earlier build, timed in the same runs.
vs_commands=()
if [ -n "$vs" ]; then
  vs_commands+=(-n rideridu-cli-before "$vs/stage/rideridu-cli gpx '$corpus'")
  [ ! -x "$vs/stage/rideridu_bench_read" ] ||
    vs_commands+=(-n reader-before "$vs/stage/rideridu_bench_read '$corpus'")
fi

log() { echo "$*" | tee -a "$results/summary.md"; }
load() { uptime | sed 's/.*load average: //'; }

count() {  # the photos of a folder, 0 when there is no such folder
  if [ -d "$1" ]; then find "$1" -maxdepth 1 \( -name '*.jpg' -o -name '*.JPG' \) | wc -l; else echo 0; fi
}
if [ "$(count "$corpus")" -ne "$n" ]; then
  rm -rf "$corpus"
  "$stage/rideridu_bench_corpus" --cycle "$photos" "$corpus" "$n" >/dev/null
fi
# Ten times as many names for the memory check: hard links to the same copies.
if [ "$(count "$big")" -ne $((n * 10)) ]; then
  rm -rf "$big"
  "$stage/rideridu_bench_corpus" --links "$corpus" "$big" 10
fi
# exiftool's share: hard links to the first photos, in a folder of their own.
sub=$corpus
if [ "$exiftool" = 1 ] && [ "$exiftool_n" -lt "$n" ]; then
  sub=${corpus%/}-first$exiftool_n
  if [ "$(count "$sub")" -ne "$exiftool_n" ]; then
    rm -rf "$sub"
    mkdir -p "$sub"
    first=("$corpus"/R*)
    cp -l -t "$sub" "${first[@]:0:$exiftool_n}"
  fi
fi
sync

distinct=$(count "$photos")
log "# Real photographs: $n copies of the $distinct *.jpg/*.JPG files of shared/photos"
log ""
log "- corpus: $(du -sh --apparent-size "$corpus" | cut -f1) in $corpus"
# (gpx exits 1 when it names photographs it left out, as the copies of a
# photograph at 0° 0° are.)
log "- $("$cli" gpx "$corpus" 2>/dev/null || true)"
log "- machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)," \
  "$(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo) RAM," \
  "$(uname -r), $(df --output=source "$corpus" | tail -1)"
log "- started $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(load)"

# The four commands in one cache state: $1 names it, $2 is the runs of the
# floor and the CLI, $3 those of exiv2 (20 s a run at 10,000 photos), $4 the
# warm-up runs; the global `prepare` runs before each (dropping the caches).
measure() {
  local state=$1 runs=$2 exiv2_runs=$3 warmup=$4
  log ""
  log "## $state cache (load average before: $(load))"
  hyperfine --style basic --export-json "$results/$state-fast.json" \
    --warmup "$warmup" --runs "$runs" "${prepare[@]}" --ignore-failure \
    -n floor "$floor '$corpus'" \
    -n rideridu-cli "$cli gpx '$corpus'" \
    -n reader "$reader '$corpus'" \
    "${vs_commands[@]}" > "$results/$state.log"
  hyperfine --style basic --export-json "$results/$state-exiv2.json" \
    --warmup "$warmup" --runs "$exiv2_runs" "${prepare[@]}" \
    -n exiv2 "exiv2 -q -g Exif.GPSInfo.GPSLatitude -g Exif.GPSInfo.GPSLongitude -g Exif.GPSInfo.GPSAltitude -Pkv '$corpus'/R* > /dev/null || true" \
    >> "$results/$state.log"
  if [ "$exiftool" = 1 ]; then
    # One run over its share of the photos: it takes minutes.
    hyperfine --style basic --export-json "$results/$state-exiftool.json" \
      --runs 1 "${prepare[@]}" \
      -n exiftool "exiftool -fast -n -q -q -p '$here/gpx.fmt' -ext jpg '$sub' > /dev/null 2>&1 || true" \
      >> "$results/$state.log"
  fi
  log "(load average after: $(load))"
  log ""
  # Ratios are of the medians a photo, as exiftool reads fewer photos. The
  # CPU column (user + system, means) varies less than wall time when other
  # work shares the cores.
  local files=("$results/$state-fast.json" "$results/$state-exiv2.json")
  [ "$exiftool" = 0 ] || files+=("$results/$state-exiftool.json")
  jq -rs --argjson n "$n" --argjson ne "$exiftool_n" '
    [.[].results[] | .photos = (if .command == "exiftool" then $ne else $n end)
                   | .per_photo = .median / .photos
                   | .cpu_per_photo = (.user + .system) / .photos] as $r
    | ($r | map({(.command): .per_photo}) | add) as $p
    | ($r | map({(.command): .cpu_per_photo}) | add) as $c
    | "| command | photos | runs | median s | ms a photo | user s | system s | / floor | CPU / floor'"'"'s | exiv2 / this |",
      "|---|---|---|---|---|---|---|---|---|---|",
      ($r[] | "| \(.command) | \(.photos) | \(.times | length) | \(.median * 1000 | round / 1000) | \(.per_photo * 1e6 | round / 1000) | \(.user * 1000 | round / 1000) | \(.system * 1000 | round / 1000) | \(.per_photo / $p.floor * 100 | round / 100) | \(.cpu_per_photo / $c.floor * 10 | round / 10) | \($p.exiv2 / .per_photo * 100 | round / 100) |")
  ' "${files[@]}" | tee -a "$results/summary.md"
}

# The verdict against the targets: rideridu-cli within $2 of the floor and at
# least 5x faster than exiv2.
verdict() {
  jq -rs --arg state "$1" --argjson limit "$2" '
    ([.[].results[] | {(.command): .median}] | add) as $m
    | ($m["rideridu-cli"] / $m.floor) as $f | ($m.exiv2 / $m["rideridu-cli"]) as $e
    | "- \($state): rideridu-cli / floor \($f * 100 | round / 100) (target <= \($limit): \(if $f <= $limit then "met" else "not met" end)); exiv2 / rideridu-cli \($e * 10 | round / 10) (target >= 5: \(if $e >= 5 then "met" else "not met" end))"
  ' "$results/$1-fast.json" "$results/$1-exiv2.json" | tee -a "$results/summary.md"
}

cat "$corpus"/R* >/dev/null  # every byte of every copy in the page cache
prepare=()
measure warm "$runs" "$exiv2_runs" 1

cold_ok=0
if [ "$cold" = 1 ]; then
  before=$(awk '/^Cached:/ {print $2}' /proc/meminfo)
  if sh -c "$drop" 2>/dev/null; then
    after=$(awk '/^Cached:/ {print $2}' /proc/meminfo)
    log ""
    log "Dropping the caches works here (page cache $((before / 1024)) MB -> $((after / 1024)) MB)."
    prepare=(--prepare "$drop")
    measure cold "$cold_runs" "$exiv2_runs" 0
    cold_ok=1
  else
    log ""
    log "Cold cache: NOT MEASURED, writing /proc/sys/vm/drop_caches is not permitted here."
  fi
fi

log ""
log "## Against the targets"
log ""
verdict warm 1.5
[ "$cold_ok" = 0 ] || verdict cold 1.3

# New against the earlier build, pair by pair of medians and of CPU time.
versus() {
  jq -r --arg state "$1" '
    ([.results[] | {(.command): .}] | add) as $r
    | ["rideridu-cli", "reader"][] as $c
    | select($r[$c + "-before"] != null)
    | "- \($state): \($c) / \($c)-before \($r[$c].median / $r[$c + "-before"].median * 100 | round / 100) (wall), \(($r[$c].user + $r[$c].system) / ($r[$c + "-before"].user + $r[$c + "-before"].system) * 100 | round / 100) (CPU)"
  ' "$results/$1-fast.json" | tee -a "$results/summary.md"
}
if [ -n "$vs" ]; then
  versus warm
  [ "$cold_ok" = 0 ] || versus cold
fi

# Both cache states in the one table that bench/README.md keeps.
readme_table() {
  local state
  echo "| cache | command      | median  | ms a photo | user / system | / floor (wall) | / floor (CPU) |"
  echo "|-------|--------------|---------|------------|---------------|----------------|---------------|"
  for state in "$@"; do
    local files=("$results/$state-fast.json" "$results/$state-exiv2.json")
    [ "$exiftool" = 0 ] || files+=("$results/$state-exiftool.json")
    jq -rs --arg state "$state" --argjson n "$n" --argjson ne "$exiftool_n" '
      def r(d): . * d | round / d;
      def pad(w): tostring | . + " " * ([w - length, 0] | max);
      [.[].results[] | .photos = (if .command == "exiftool" then $ne else $n end)] as $r
      | ($r[] | select(.command == "floor")) as $f
      | $r[]
      | "| \($state | pad(5)) | \(.command | pad(12)) | \(.median | if . < 10 then r(1000) else r(10) end | "\(.) s" | pad(7)) | \(.median * 1000 / .photos | r(1000) | pad(10)) | \("\(.user | r(100)) / \(.system | r(100)) s" | pad(13)) | \(.median / .photos / ($f.median / $n) | r(100) | pad(14)) | \((.user + .system) / .photos / (($f.user + $f.system) / $n) | r(10) | pad(13)) |"
    ' "${files[@]}"
  done
}
log ""
log "## For bench/README.md"
log ""
if [ "$cold_ok" = 1 ]; then
  readme_table warm cold | tee -a "$results/summary.md"
else
  readme_table warm | tee -a "$results/summary.md"
fi

peak() {  # peak resident memory in kB of rideridu-cli gpx over a folder
  (/usr/bin/time -f %M "$cli" gpx "$1" 2>&1 >/dev/null || true) | tail -1
}
cat "$corpus"/R* >/dev/null
log ""
log "## Peak memory of rideridu-cli gpx (warm cache, load average $(load))"
log ""
peak_n=$(peak "$corpus")
peak_10n=$(peak "$big")
log "| photos | peak resident |"
log "|---|---|"
log "| $n | $((peak_n / 1024)).$(((peak_n % 1024) * 10 / 1024)) MB ($peak_n kB) |"
log "| $((n * 10)) | $((peak_10n / 1024)).$(((peak_10n % 1024) * 10 / 1024)) MB ($peak_10n kB) |"
log ""
log "Growth: $(((peak_10n - peak_n) * 1024 / (n * 9))) bytes a photo. Finished $(date -u '+%H:%M UTC'), load average $(load)."
echo "(results in $results)"
