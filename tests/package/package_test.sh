#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes the .deb, lintian finds
# nothing to fix in it, its Depends come from dpkg-shlibdeps, the menu entry
# and AppStream metadata validate, the manual pages, changelog, metadata and
# --version all carry the package's version, and the installed program,
# started by the menu entry's Exec as an ordinary user on an X server with a
# window manager, keeps its settings in that user's ~/.config/rideridu.
# Unpacked with dpkg -x into a scratch root.
#   package_test.sh BUILD_DIR PHOTO_FOLDER
# SPDX-License-Identifier: MIT
set -u
build=$(realpath "$1")
photos=$(realpath "$2")
fail() { echo "FAIL: $*"; exit 1; }

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is missing, so no Debian package can be made or read"
  exit 77
fi
for tool in cpack dpkg-shlibdeps desktop-file-validate appstreamcli Xvfb \
            openbox xdotool setpriv groff lintian dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work"

# --- the package --------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/pkg/rideridu_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || fail "no rideridu_*.deb in $work/pkg"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
version=$(dpkg-deb -f "$deb" Version)
[ -n "$version" ] || fail "the package has no Version"

# Debian's own checker: every error and warning is one to fix, or one
# overridden in the package with the reason beside it.
nice lintian --fail-on error,warning --display-level '>=warning' \
  "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
echo "lintian: no errors or warnings"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Only dpkg-shlibdeps writes versioned library packages such as these.
for lib in 'libc6 (>= ' 'libstdc++6 (>= ' 'libqt6widgets6 (>= ' 'libqt6network6 (>= ' qt6-qpa-plugins; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib"
done

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
lib=$root/usr/lib/rideridu
doc=$root/usr/share/doc/rideridu
for file in "$lib/Rideridu" "$lib/rideridu-cli" "$lib/icon.ico" \
            "$lib/pins/red-dot.png" "$lib/pins/black-pin.png" \
            "$lib/help/index.html" "$lib/help/images/main-window.png" \
            "$root/usr/share/icons/hicolor/64x64/apps/org.rideridu.Rideridu.png" \
            "$root/usr/share/man/man1/rideridu.1.gz" \
            "$root/usr/share/man/man1/rideridu-cli.1.gz" \
            "$doc/copyright" "$doc/changelog.gz"; do
  [ -f "$file" ] || fail "the package lacks ${file#"$root"}"
done
for link in rideridu rideridu-cli; do
  [ -L "$root/usr/bin/$link" ] && [ -x "$root/usr/bin/$link" ] ||
    fail "/usr/bin/$link is no working link into the program folder"
done

desktop=$root/usr/share/applications/org.rideridu.Rideridu.desktop
metainfo=$root/usr/share/metainfo/org.rideridu.Rideridu.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q '<project_license>MIT</project_license>' "$metainfo" ||
  fail "the AppStream metadata does not name the MIT licence"
grep -q "<release version=\"$version\" " "$metainfo" ||
  fail "the AppStream metadata's release is not $version"

# The licence: MIT for the program, and a licence text for every licence that
# a Files paragraph names (Leaflet's BSD-2-Clause among them).
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" || fail "the copyright file is not machine-readable"
[ "$(sed -n '/^Files: \*$/,/^$/s/^License: //p' "$doc/copyright")" = MIT ] ||
  fail "the copyright file does not name MIT for the program"
for license in $(sed -n 's/^License: //p' "$doc/copyright" | sort -u); do
  grep -A1 "^License: $license\$" "$doc/copyright" | grep -q '^ ' ||
    fail "the copyright file lacks the text of $license"
done
grep -q '^License: BSD-2-Clause$' "$doc/copyright" ||
  fail "the copyright file does not cover Leaflet"

# One version everywhere: the changelog, the manual pages, --version.
changelog_version=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's newest entry is $changelog_version, the package $version"
for page in rideridu rideridu-cli; do
  text=$(zcat "$root/usr/share/man/man1/$page.1.gz")
  warnings=$(groff -man -ww -z <<<"$text" 2>&1)
  [ -z "$warnings" ] || fail "the manual page of $page has warnings: $warnings"
  grep -q "^\.TH .* \"Rideridu $version\"" <<<"$text" ||
    fail "the manual page of $page is not of version $version"
done
cli_version=$("$lib/rideridu-cli" --version) || fail "rideridu-cli --version failed"
[ "$cli_version" = "rideridu-cli $version" ] ||
  fail "rideridu-cli --version printed: $cli_version"

# --- an ordinary user -----------------------------------------------------
# As root (CI) the user is nobody; otherwise the one running the test.
home=$work/home
run=$work/run
mkdir -p "$home" "$run" "$work/photos"
chmod 0700 "$home" "$run"
cp "$photos"/*.jpg "$work/photos/" 2>/dev/null
if [ "$(id -u)" = 0 ]; then
  user=65534
  chown "$user" "$home" "$run" "$work/photos"
  become=(setpriv --reuid=$user --regid=$user --clear-groups)
else
  user=$(id -u)
  become=()
fi
as_user() {
  "${become[@]}" env -i HOME="$home" XDG_RUNTIME_DIR="$run" \
    DISPLAY="${DISPLAY:-}" PATH="$root/usr/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@"
}

# The command line keeps the key in the user's folder, owner-only.
as_user rideridu-cli key google TEST-KEY >/dev/null || fail "rideridu-cli key"
key=$home/.config/rideridu/googleKey.txt
[ "$(cat "$key" 2>/dev/null)" = TEST-KEY ] || fail "no key in $key"
[ "$(stat -c '%u %a' "$key")" = "$user 600" ] || fail "key file: $(stat -c '%u %a' "$key")"
[ "$(stat -c %a "$home/.config/rideridu")" = 700 ] || fail "the user's folder is not 0700"
# ... and its pages take the marker icons from the installed program folder.
if ls "$work"/photos/*.jpg >/dev/null 2>&1; then
  as_user rideridu-cli google "$work/photos" >/dev/null || fail "rideridu-cli google"
  grep -q "$lib/pins/" "$work/photos/GoogleSatelliteMap.htm" ||
    fail "the page does not use the installed pins/"
fi

# --- the window -----------------------------------------------------------
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp \
  5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Start as the menu entry says, with no file: a launcher drops the field
# codes (%f) then.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ %[fFuU]//g')
[ -n "$exec_line" ] || fail "no Exec in the menu entry"
(cd "$home" && as_user QT_QPA_PLATFORM=xcb $exec_line) >"$work/app.log" 2>&1 &
app=$!
pids+=($app)
window=$(timeout 30 xdotool search --sync \
         --name "^Rideridu - Version ${version//./\\.}\$" | head -1)
[ -n "$window" ] || { cat "$work/app.log"; fail "the window did not open"; }

# Choose "Ordnance Survey Map (UK only)", then close with the window manager.
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool mousemove --window "$window" 740 562 click 1
sleep 1
xdotool key --window "$window" --clearmodifiers alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after Alt+F4"

settings=$home/.config/rideridu/zoravi.ini
[ -f "$settings" ] || { cat "$work/app.log"; fail "no $settings after closing"; }
[ "$(stat -c %u "$settings")" = $user ] || fail "the settings file is not the user's"
bing_style=$(sed -n 3p "$settings" | tr -d '\r')
[ "$bing_style" = 3 ] || fail "the Bing style chosen was not kept: $(cat -A "$settings")"
[ ! -e "$lib/zoravi.ini" ] || fail "a settings file was written into the program folder"
echo PASS
