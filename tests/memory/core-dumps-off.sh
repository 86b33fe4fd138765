#!/usr/bin/env bash
# Checks that a program has turned its core dumps off by the time it opens a file: its core size
# limit is 0 (hard limit too) and it is not dumpable, which the kernel shows by giving its
# /proc files to root. The program reads a named pipe given in place of the argument "@PIPE";
# the pipe is opened for writing here, which waits until the program opens it, then inspected,
# then fed the line after the program and closed. Under root the program runs as "nobody", so
# that the owner of its /proc files tells.
#   usage: core-dumps-off.sh LINE PROGRAM [ARGS...]   (ARGS may hold @PIPE and @TEXT, a small file)
set -euo pipefail
line="$1"
shift
# Opening the pipe below waits for the program: one that cannot start would keep it waiting.
[ -x "$1" ] || { echo "$1 is not a program that can be run (not built?)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkfifo -m 666 "$work/pipe"
printf 'Hello' >"$work/text"
chmod 644 "$work/text"
mkdir -m 777 "$work/home"

args=()
for arg in "$@"; do
  case "$arg" in
    @PIPE) args+=("$work/pipe") ;;
    @TEXT) args+=("$work/text") ;;
    *) args+=("$arg") ;;
  esac
done
as=()
owner=$(id -u)
if [ "$owner" -eq 0 ]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  owner=$(id -u nobody)
fi

HOME="$work/home" XDG_CONFIG_HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  "${as[@]}" "${args[@]}" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/pipe"  # returns once the program has opened the pipe
limit=$(grep '^Max core file size' "/proc/$pid/limits")
statusOwner=$(stat -c %u "/proc/$pid/status")
printf '%s\n' "$line" >&3
exec 3>&-

failed=0
read -r -a words <<<"${limit#Max core file size}"
if [ "${words[0]}" != 0 ] || [ "${words[1]}" != 0 ]; then
  echo "core dumps still allowed: $limit" >&2
  failed=1
fi
if [ "$statusOwner" = "$owner" ]; then
  echo "still dumpable: /proc/$pid/status belongs to the program's own user ($owner)" >&2
  failed=1
fi
if [ "${args[0]##*/}" = shs ]; then
  wait "$pid" || { echo "shs failed: $(cat "$work/err")" >&2; failed=1; }
else
  kill "$pid"
  wait "$pid" || true
fi
exit "$failed"
