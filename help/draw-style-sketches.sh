#!/usr/bin/env bash
# Draws the manual's small sketches of the map styles (160 by 100 pixels):
# land, a river, a park and the road classes in each style's own colours, as
# the style blocks of the pages set them. Sketches, not maps: the real pages
# draw the map services' tiles. Needs ImageMagick.
#   help/draw-style-sketches.sh [OUT_DIR]   (default: help/images/styles)
set -euo pipefail
out=${1:-"$(dirname "$0")/images/styles"}
mkdir -p "$out"

# sketch NAME LAND WATER PARK LOCAL ARTERIAL HIGHWAY MOTORWAY EDGE LABELS
sketch() {
  local name=$1 land=$2 water=$3 park=$4 local_road=$5 arterial=$6
  local highway=$7 motorway=$8 edge=$9 labels=${10}
  local args=(-size 160x100 "xc:$land"
    -fill "$park" -stroke none -draw "rectangle 98,8 150,38"
    -fill "$water" -draw "path 'M 0,70 C 40,55 70,95 110,80 S 150,60 160,66 L 160,80 C 140,74 120,98 100,92 S 40,70 0,84 Z'"
    -fill none -stroke "$edge" -strokewidth 5
    -draw "line 0,30 160,40" -draw "line 60,0 75,100"
    -stroke "$local_road" -strokewidth 3 -draw "line 0,30 160,40"
    -stroke "$edge" -strokewidth 5 -draw "line 20,0 30,100"
    -stroke "$arterial" -strokewidth 3 -draw "line 20,0 30,100"
    -stroke "$highway" -strokewidth 4 -draw "line 60,0 75,100"
    -stroke "$edge" -strokewidth 7 -draw "line 0,12 160,20"
    -stroke "$motorway" -strokewidth 5 -draw "line 0,12 160,20")
  if [ "$labels" = yes ]; then
    args+=(-stroke none -fill "#303030" -pointsize 10 -font DejaVu-Sans
           -draw "text 84,56 'Town'" -draw "text 100,32 'Park'")
  fi
  convert "${args[@]}" -strip "$out/$name.png"
}

# sketch_aerial NAME LABELS: fields, woods and water as seen from above.
sketch_aerial() {
  local args=(-size 160x100 xc:#5b6b3a
    -fill "#7d8450" -draw "polygon 0,0 70,0 55,45 0,38"
    -fill "#3e4f2a" -draw "polygon 90,0 160,0 160,50 110,40"
    -fill "#a08e62" -draw "polygon 60,50 120,45 130,70 70,80"
    -fill "#26435a" -draw "path 'M 0,70 C 40,55 70,95 110,80 S 150,60 160,66 L 160,80 C 140,74 120,98 100,92 S 40,70 0,84 Z'"
    -fill none -stroke "#c8c0a8" -strokewidth 2 -draw "line 0,30 160,40"
    -draw "line 60,0 75,100")
  if [ "$2" = yes ]; then
    args+=(-stroke "#f8f8f8" -strokewidth 1 -fill "#f8f8f8" -pointsize 10
           -font DejaVu-Sans -draw "text 84,56 'Town'")
  fi
  convert "${args[@]}" -strip "$out/$1.png"
}

# Google: satellite with labels; a pale washed-out road map; the retro
# colours; the strong road colours with and without labels.
sketch_aerial google-0 yes
sketch google-1 "#f4f4f2" "#d6e6f2" "#e6eedd" "#ffffff" "#fafafa" "#f6e8c4" \
  "#f2dcb8" "#d8d8d8" yes
sketch google-2 "#ebe3cd" "#b9d3c2" "#a5b076" "#fdfcf8" "#fdfcf8" "#f8c967" \
  "#e98d58" "#dfd2ae" yes
sketch google-3 "#f2f0ea" "#9bd1fe" "#c8dfb0" "#ffff00" "#00a000" "#ff6060" \
  "#0060ff" "#000000" yes
sketch google-4 "#f2f0ea" "#9bd1fe" "#c8dfb0" "#ffff00" "#00a000" "#ff6060" \
  "#0060ff" "#000000" no

# Bing: aerial; the service's road map; the custom road map; the survey map.
sketch_aerial bing-0 no
sketch bing-1 "#f5f3ee" "#a3ccff" "#c2e3b0" "#ffffff" "#ffffff" "#fbd26a" \
  "#f2a541" "#c8c8c8" yes
sketch bing-2 "#dedede" "#89cdff" "#9caf4c" "#ffff00" "#00a000" "#ff6060" \
  "#0060ff" "#000000" yes
sketch bing-3 "#fbf8ee" "#b8dcf0" "#d2e8b8" "#ffffff" "#fce9a0" "#f49ab0" \
  "#6fb2dc" "#808080" yes
echo "sketches written to $out"
