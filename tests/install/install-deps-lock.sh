#!/usr/bin/env bash
# The dependency script waits while the package manager's lock is held, and gives up with a
# message when it stays held; a failure of any other kind ends it at once.
#   usage: install-deps-lock.sh <source-dir>
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A package that is surely not installed, so that the script has something to install.
echo "shroudscript-test-absent-package" > "$work/packages.txt"

# A stand-in for apt-get: fails as a held lock makes it fail, as many times as the file
# "busy" says, then does what "then" says.
cat > "$work/apt-get" <<'STANDIN'
#!/usr/bin/env bash
dir=$(dirname "$0")
echo "$*" >> "$dir/calls"
busy=$(cat "$dir/busy")
if [ "$busy" -gt 0 ]; then
  echo $((busy - 1)) > "$dir/busy"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
case $(cat "$dir/then")/$1 in
  fail/install) echo "E: Unable to locate package shroudscript-test-absent-package" >&2; exit 100 ;;
  *) exit 0 ;;
esac
STANDIN
chmod +x "$work/apt-get"

run() {  # busy-count then-action lock-wait -> sets rc, out
  echo "$1" > "$work/busy"; echo "$2" > "$work/then"; : > "$work/calls"
  rc=0
  out=$(APT_GET="$work/apt-get" SHS_APT_LOCK_WAIT=$3 SHS_APT_LOCK_POLL=0 \
        bash "$source/scripts/install-deps.sh" "$work/packages.txt" 2>&1) || rc=$?
}

# Held three times, then free: the script waits, says so once, and installs.
run 3 ok 600
[ $rc -eq 0 ] || fail "a lock held for a while ended the script ($rc): $out"
grep -q "The package manager is busy" <<< "$out" || fail "no word of the wait: $out"
[ "$(grep -c 'The package manager is busy' <<< "$out")" -eq 1 ] || fail "the wait was announced more than once"
grep -q '^install -y --no-install-recommends shroudscript-test-absent-package$' "$work/calls" \
  || fail "the package was never installed: $(cat "$work/calls")"

# Held for good: the script gives up when its time is out, with a message, and fails.
run 1000000 ok 0
[ $rc -ne 0 ] || fail "a lock that stayed held was reported as success"
grep -q "stayed busy" <<< "$out" || fail "no message on giving up: $out"

# Another failure: no waiting, the failure is passed on at once.
run 0 fail 600
[ $rc -ne 0 ] || fail "a failed install was reported as success"
grep -q "Unable to locate package" <<< "$out" || fail "the package manager's own message was lost: $out"
! grep -q "The package manager is busy" <<< "$out" || fail "waited on a failure that was not the lock"
[ "$(wc -l < "$work/calls")" -eq 2 ] || fail "the failing step was tried again: $(cat "$work/calls")"
echo "ok"
