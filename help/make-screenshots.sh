#!/usr/bin/env bash
# Makes the manual's screenshots from the program itself: the main window, the
# key panel and the About window of the built program on an Xvfb screen with
# openbox, and the manual in Chromium; then the style sketches. Look at each
# picture before committing it.
#   help/make-screenshots.sh [PROGRAM_FOLDER]   (default: build/stage)
# Needs xvfb-run, openbox, xdotool, ImageMagick and chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$(realpath "${1:-$here/../build/stage}")
photos_from=$here/../../shared/photos

if [ -z "${RIDERIDU_SCREENSHOTS_INNER:-}" ]; then
  RIDERIDU_SCREENSHOTS_INNER=1 exec xvfb-run -a -s '-screen 0 1280x800x24' \
    bash "$0" "$stage"
fi

out=$here/images
mkdir -p "$out"
# Under /home, so the folder list reads like a user's own.
work=$(mktemp -d /home/rideridu-manual.XXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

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
printf '%s\r\n2\r\n1\r\n4\r\n' "$HOME/Photos/Holiday" \
  >"$XDG_CONFIG_HOME/rideridu/zoravi.ini"

(cd "$HOME" && exec "$stage/Rideridu") >"$work/app.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --name '^Rideridu - Version 2.06$' |
         head -1)
# Qt maps the window more than once while it settles.
sleep 3
window=$(xdotool search --name '^Rideridu - Version 2.06$' | tail -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 638))  # the client area below the menu bar is 953 by 638

# A window with the frame openbox draws around it.
shoot_window() {
  import -frame -window "$1" -strip "$out/$2"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.7; }

# The second photograph of the list (exsamples_DSCN0010.jpg, a Nikon with a
# GPS position) shows its listing.
click 370 $((menu + 4 + 36 + 17 + 9))
xdotool mousemove --window "$window" 900 $((menu + 620))
sleep 0.5
shoot_window "$window" main-window.png

# The key panel, as the Google command opens it for want of a key.
click 140 $((menu + 400 + 182 + 16))
xdotool type --delay 40 "AIzaSyExampleKey"
sleep 0.5
import -window "$window" -crop "300x145+$((336 - 20))+$((menu + 224 - 20))" \
  +repage -strip "$out/key-panel.png"
xdotool key Escape
sleep 0.5

# The About window: menu Help > About with the keyboard.
xdotool key --clearmodifiers alt
sleep 0.3
xdotool key Right Right Down Down Return
timeout 10 xdotool search --sync --name '^About Rideridu$' >/dev/null
sleep 2
about=$(xdotool search --name '^About Rideridu$' | tail -1)
shoot_window "$about" about.png
xdotool key --window "$about" Escape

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
