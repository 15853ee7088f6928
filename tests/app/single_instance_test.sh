#!/usr/bin/env bash
# Two processes: while Rideridu runs, a second start is refused with the
# information box; after it ends a start runs; another user is not blocked.
# Without XDG_RUNTIME_DIR the lock lies in the user's cache folder, where no
# other user can take its name first, and a lock folder that cannot be used
# lets the program start with a note.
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
for _ in $(seq 300); do  # 30 s: a loaded machine starts windows slowly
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
# It may start listening a moment after it takes the lock.
for _ in $(seq 300); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "no socket for later starts at $socket"
[ "$(stat -c %u "$socket")" = "$(id -u)" ] || fail "the socket is not ours"

if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 0755 "$work"; mkdir -m 1777 "$work/shared"; chmod 1777 "$work/shared"
  other=$(env -u XDG_RUNTIME_DIR TMPDIR="$work/shared" \
    XDG_CACHE_HOME="$work/shared/nobody-cache" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$probe")
  [ "$other" = RUN ] || fail "another user was blocked: $other"
fi

kill "$pid"; wait "$pid" 2>/dev/null
[ "$("$probe")" = RUN ] || fail "a start after the first ended was refused"

# Without XDG_RUNTIME_DIR: the cache folder, made private. A folder that
# another user made first in the temp folder, as the lock folder once was,
# changes nothing.
unset XDG_RUNTIME_DIR
export XDG_CACHE_HOME=$work/cache
mkdir -m 0777 "$work/tmp"; chmod 0777 "$work/tmp"
mkdir -m 0777 "$work/tmp/rideridu-$(id -u)"; chmod 0777 "$work/tmp/rideridu-$(id -u)"
export TMPDIR=$work/tmp
(cd "$work/prog" && exec "$program") &
pid=$!
lock=$work/cache/rideridu/6EACD0BF-F3E0-44D9-91E7-47467B5A2B6A.lock
for _ in $(seq 300); do  # 30 s: a loaded machine starts windows slowly
  [ -e "$lock" ] && ! flock -n "$lock" true && break
  sleep 0.1
done
[ -e "$lock" ] && ! flock -n "$lock" true ||
  fail "Rideridu did not take the lock in the cache folder"
[ "$(stat -c %a "$work/cache/rideridu")" = 700 ] || fail "the cache folder is not 0700"
out=$("$probe")
[ "$out" = "$expected" ] || fail "second start without XDG_RUNTIME_DIR printed: $out"
kill "$pid"; wait "$pid" 2>/dev/null

# A lock folder that cannot be used (others may write it, or a file stands in
# its place) stops nothing: the start goes on after a note that names it.
note='Information box "Rideridu": Started without the single-instance lock, so a second copy will not be noticed.'
chmod 0777 "$work/cache/rideridu"
out=$("$probe")
[ "$out" = "$note
The lock folder is writable by others (mode 0777): $work/cache/rideridu; only a folder of your own that nobody else may write is used
RUN" ] || fail "a lock folder others may write: $out"
rm -rf "$work/cache/rideridu"; echo x > "$work/cache/rideridu"
out=$("$probe")
[ "$out" = "$note
Is a file, not a folder: $work/cache/rideridu
RUN" ] || fail "a file in place of the lock folder: $out"
echo PASS
