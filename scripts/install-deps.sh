#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt (or in the list file given as the first
# argument) that are not installed yet. Runs apt-get through sudo when not root. Does nothing
# when everything is there.
# When another process holds the package manager's lock (an unattended upgrade, say), waits for
# it, saying so, up to SHS_APT_LOCK_WAIT seconds (600 unless set) before giving up.
# APT_GET names the program to run in place of apt-get (the tests use a stand-in).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=${1:-$here/packages.txt}
lock_wait=${SHS_APT_LOCK_WAIT:-600}
lock_poll=${SHS_APT_LOCK_POLL:-5}
apt_get=${APT_GET:-apt-get}
mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$list")
# Names that an installed package provides count as installed (a Node.js build that brings its
# own npm provides "npm").
provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | sed -n 's/^install ok installed|//p' \
  | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      && ! grep -qxF "$pkg" <<< "$provided"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

# Runs apt-get with the given arguments; while it fails only because the package manager's lock
# is held, waits and tries again, until lock_wait seconds have passed.
apt_waiting() {
  local log started=$SECONDS said=0 rc
  log=$(mktemp)
  while :; do
    rc=0
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "$apt_get" "$@" 2> "$log" || rc=$?
    if [ $rc -eq 0 ]; then cat "$log" >&2; rm -f "$log"; return 0; fi
    if ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock' "$log"; then
      cat "$log" >&2; rm -f "$log"; return $rc
    fi
    if [ $((SECONDS - started)) -ge "$lock_wait" ]; then
      cat "$log" >&2; rm -f "$log"
      echo "The package manager stayed busy for ${lock_wait} s (another process holds its lock); giving up." >&2
      echo "Try again when it is done, or set SHS_APT_LOCK_WAIT to wait longer." >&2
      return $rc
    fi
    if [ $said -eq 0 ]; then
      echo "The package manager is busy (another process holds its lock); waiting for it, up to ${lock_wait} s..." >&2
      said=1
    fi
    sleep "$lock_poll"
  done
}

apt_waiting update
apt_waiting install -y --no-install-recommends "${missing[@]}"
