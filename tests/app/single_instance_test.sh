#!/usr/bin/env bash
# Two processes: while Rideridu runs, a second start is refused with the
# information box; after it ends a start runs; another user is not blocked; a
# lock folder another user could swap is refused.
set -u
program=$(realpath "$1")
probe=$(realpath "$2")
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 0700 "$work/run" "$work/prog"
export XDG_RUNTIME_DIR=$work/run
export XDG_CONFIG_HOME=$work/config  # the program's settings stay in here
lock=$work/run/6EACD0BF-F3E0-44D9-91E7-47467B5A2B6A.lock

(cd "$work/prog" && exec "$program") &
pid=$!
for _ in $(seq 100); do
  [ -e "$lock" ] && ! flock -n "$lock" true && break
  sleep 0.1
done
flock -n "$lock" true && fail "Rideridu did not take the lock"

out=$("$probe")
expected='Information box "Information": Rideridu is already running.'
[ "$out" = "$expected" ] || fail "second start printed: $out"
kill -0 "$pid" || fail "the first copy did not survive the second start"
# The first copy listens for later starts beside its lock, for this user only.
socket=$work/run/6EACD0BF-F3E0-44D9-91E7-47467B5A2B6A.socket
[ -S "$socket" ] || fail "no socket for later starts at $socket"
[ "$(stat -c %u "$socket")" = "$(id -u)" ] || fail "the socket is not ours"

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 0755 "$work"; mkdir -m 1777 "$work/shared"; chmod 1777 "$work/shared"
  other=$(env -u XDG_RUNTIME_DIR TMPDIR="$work/shared" setpriv --reuid=65534 --regid=65534 --clear-groups "$probe")
  [ "$other" = RUN ] || fail "another user was blocked: $other"
fi

kill "$pid"; wait "$pid" 2>/dev/null
[ "$("$probe")" = RUN ] || fail "a start after the first ended was refused"

# The temp-folder fallback: a folder others may write, or a symlink, is refused.
unset XDG_RUNTIME_DIR
mkdir -m 0777 "$work/tmp"; chmod 0777 "$work/tmp"
mkdir -m 0777 "$work/tmp/rideridu-$(id -u)"; chmod 0777 "$work/tmp/rideridu-$(id -u)"
out=$(TMPDIR=$work/tmp "$probe")
[[ $out == ERROR:* ]] || fail "a world-writable lock folder was used: $out"
rmdir "$work/tmp/rideridu-$(id -u)"
mkdir -m 0700 "$work/elsewhere"
ln -s "$work/elsewhere" "$work/tmp/rideridu-$(id -u)"
out=$(TMPDIR=$work/tmp "$probe")
[[ $out == ERROR:* ]] || fail "a symlinked lock folder was used: $out"
rm "$work/tmp/rideridu-$(id -u)"
out=$(TMPDIR=$work/tmp "$probe")
[ "$out" = RUN ] || fail "a fresh private lock folder was refused: $out"
[ "$(stat -c %a "$work/tmp/rideridu-$(id -u)")" = 700 ] || fail "lock folder is not 0700"
echo PASS
