#!/usr/bin/env bash
# Makes the manual's screenshots from the program itself, on an Xvfb screen
# with openbox: the main window at 1x and 2x display scale on a light and a
# dark desktop palette, the key panel and the About window, then the manual in
# Chromium and the style sketches. Look at each picture before committing it.
#   help/make-screenshots.sh [PROGRAM_FOLDER]   (default: build/stage)
# Needs xvfb-run, openbox, xdotool, ImageMagick and chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$(realpath "${1:-$here/../build/stage}")
# The shared test photographs, beside the checkout unless told otherwise.
photos_from=${RIDERIDU_PHOTOS:-$here/../../shared/photos}

if [ -z "${RIDERIDU_SCREENSHOTS_INNER:-}" ]; then
  # Room for the window at 2x: 1280 by 800 logical pixels either way.
  RIDERIDU_SCREENSHOTS_INNER=1 exec xvfb-run -a -s '-screen 0 2560x1600x24' \
    bash "$0" "$stage"
fi

out=$here/images
mkdir -p "$out"
# A user's home as the folder list shows it: no temporary name in sight.
work=/home/sam
[ -e "$work" ] && { echo "$work exists; remove it first" >&2; exit 1; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A user of our own, with a folder of photographs and settings naming it.
export HOME=$work XDG_CONFIG_HOME=$work/.config
export XDG_RUNTIME_DIR=$work/.run
mkdir -p "$XDG_CONFIG_HOME/rideridu" "$XDG_RUNTIME_DIR" "$HOME/Photos/Holiday"
chmod 0700 "$XDG_CONFIG_HOME/rideridu" "$XDG_RUNTIME_DIR"
for photo in exifr_IMG_5910.jpg exsamples_DSCN0010.jpg \
             exsamples_Panasonic_DMC-FZ30.jpg lychee_mongolia.jpeg \
             mei_Apple_iPhone_4.jpg pp_ship.jpg; do
  cp "$photos_from/$photo" "$HOME/Photos/Holiday/"
done
mkdir -p "$HOME/Photos/Walks"
# The program as a user installs it for themselves, so the About window names
# the manual where it would be.
mkdir -p "$HOME/.local/lib"
cp -r "$stage" "$HOME/.local/lib/rideridu"
stage=$HOME/.local/lib/rideridu

# A dark desktop theme as KDE's Breeze Dark sets it: Qt reads the palette
# from kdeglobals when the desktop is KDE.
mkdir -p "$work/dark"
cat >"$work/dark/kdeglobals" <<'KDE'
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
BackgroundAlternate=49,54,59
ForegroundNormal=239,240,241
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[WM]
activeBackground=49,54,59
activeForeground=239,240,241
inactiveBackground=42,46,50
inactiveForeground=161,169,177
KDE

title='^Rideridu - Version [0-9.]*$'
app=

start() {  # start SCALE THEME [ARGS...]
  local scale=$1 theme=$2
  shift 2
  printf '%s\r\n2\r\n1\r\n4\r\n' "$HOME/Photos/Holiday" \
    >"$XDG_CONFIG_HOME/rideridu/zoravi.ini"
  rm -f "$XDG_CONFIG_HOME/rideridu/window.ini"
  local env=(QT_SCALE_FACTOR="$scale")
  if [ "$theme" = dark ]; then
    env+=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDEHOME="$work/dark"
          XDG_CONFIG_DIRS="$work/dark")
  fi
  (cd "$HOME" && exec env "${env[@]}" "$stage/Rideridu" "$@") \
    >"$work/app.log" 2>&1 &
  app=$!
  pids+=($app)
  timeout 30 xdotool search --sync --name "$title" >/dev/null
  # Qt maps the window more than once while it settles.
  sleep 3
  window=$(xdotool search --name "$title" | tail -1)
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool mousemove 5 5
  sleep 1
}

stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

# The window with the frame openbox draws around it, from the whole screen.
shoot() {  # shoot WINDOW FILE
  local x y width height extents left right top bottom
  x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
            sed -n 's/.*= //p' | tr -d ,)
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  import -window root -crop \
    "$((width + left + right))x$((height + top + bottom))+$((x - left))+$((y - top))" \
    +repage -strip "$out/$2"
}

photo=$HOME/Photos/Holiday/exsamples_DSCN0010.jpg
for variant in "1 light main-window.png" "1 dark main-window-dark.png" \
               "2 light main-window-2x.png" "2 dark main-window-2x-dark.png"; do
  read -r scale theme file <<<"$variant"
  start "$scale" "$theme" "$photo"
  shoot "$window" "$file"
  stop
done

# The key panel, as the Google command opens it for want of a key: it lies
# at the middle of the folder browser, which has two thirds of the width and
# the room above the choices.
start 1 light "$photo"
xdotool key --clearmodifiers ctrl+g
sleep 0.7
xdotool type --delay 40 "AIzaSyExampleKey"
sleep 0.5
width=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
height=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
import -window "$window" -crop \
  "340x220+$((width / 3 - 170))+$((22 + (height - 272) / 2 - 110))" \
  +repage -strip "$out/key-panel.png"
xdotool key Escape
sleep 0.5

# The About window: Help > About with the keyboard.
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
timeout 10 xdotool search --sync --name '^About Rideridu$' >/dev/null
sleep 2
about=$(xdotool search --name '^About Rideridu$' | tail -1)
shoot "$about" about.png
xdotool key Escape
stop

# The manual itself in a browser window.
chromium --no-sandbox --test-type --no-first-run --disable-gpu \
  --user-data-dir="$work/chromium" --window-size=1100,760 \
  --window-position=0,0 --app="file://$here/index.html" \
  >"$work/chromium.log" 2>&1 &
pids+=($!)
browser=$(timeout 30 xdotool search --sync --name 'Rideridu manual' | head -1)
sleep 3
import -window root -crop 1100x760+0+0 +repage -resize 60% -strip \
  "$out/help-page.png" 2>/dev/null || true
[ -n "$browser" ] || echo "chromium did not show the manual" >&2

bash "$here/draw-style-sketches.sh" "$out/styles" >/dev/null
echo "screenshots written to $out"
