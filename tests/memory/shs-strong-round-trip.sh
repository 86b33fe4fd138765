#!/usr/bin/env bash
# Encrypts a text strongly with shs and decrypts the block again, each run prefixed with the
# rest of the arguments (a memory checker, say); fails unless the text comes back exactly.
#   usage: shs-strong-round-trip.sh SHS [RUNNER ARGS...]
set -euo pipefail
shs="$1"
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'A text to lock away.\r\nSecond line: caf\xc3\xa9.' >"$work/text"
printf 'correct horse battery staple\n' >"$work/phrase"
"$@" "$shs" encrypt --strong --phrase-file "$work/phrase" "$work/text" >"$work/block"
grep -q '^ShS/0200/03/0/' "$work/block"
"$@" "$shs" decrypt --strong --phrase-file "$work/phrase" "$work/block" >"$work/back"
cmp "$work/text" "$work/back"
printf 'wrong phrase\n' >"$work/wrong"
if "$@" "$shs" decrypt --phrase-file "$work/wrong" "$work/block" >"$work/none" 2>"$work/err"; then
  echo "a wrong phrase opened the block" >&2
  exit 1
fi
[ ! -s "$work/none" ]
