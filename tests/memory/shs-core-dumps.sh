#!/usr/bin/env bash
# Takes core dumps of shs (gcore, from package gdb) at the key derivation and as it exits, for
# encrypt --strong and decrypt with the phrase from a named file, from "-", from /dev/stdin and
# typed at shs's own prompts on a terminal, and looks in each for the phrase: as typed and in
# capitals, in UTF-8, UTF-16LE and UTF-32LE.
# Fails on any copy. shs turns its own core dumps off, so the dumps are taken by gdb as root;
# run by anyone else the check is skipped (exit status 77).
#   usage: shs-core-dumps.sh SHS
set -euo pipefail
shs="$1"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the core dumps of shs can only be taken as root" >&2
  exit 77
fi
command -v gdb >/dev/null || { echo "gdb is missing (package gdb)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
typed='Quiet lantern Zephyr 47 große amber dunes'
capitals='QUIET LANTERN ZEPHYR 47 GROSSE AMBER DUNES'
capitalsKept='QUIET LANTERN ZEPHYR 47 GROßE AMBER DUNES'  # ß has no one-character capital: kept
printf '%s\n' "$typed" >"$work/phrase"
printf 'A text to lock away.' >"$work/text"
"$shs" encrypt --strong --phrase-file "$work/phrase" "$work/text" >"$work/block"

# The bytes of a text in an encoding less the first 16, as a pattern of \xHH escapes for
# grep -P: the allocator writes its own 16 bytes over the start of a block that is freed, and a
# copy in freed memory counts.
pattern() {
  printf '%s' "$1" | iconv -f UTF-8 -t "$2" | tail -c +17 | od -An -v -tx1 | tr -s ' \n' ' ' |
    sed -e 's/^ //' -e 's/ $//' -e 's/\([0-9a-f][0-9a-f]\)/\\x\1/g' -e 's/ //g'
}

# Runs shs under gdb with `args` and standard input from `input`, taking a dump at the
# derivation and one at exit, each named after `name`. gdb runs through `runner` (an array,
# empty for none).
runner=()
dump() {
  local name="$1" input="$2"
  shift 2
  "${runner[@]}" gdb -q -nx -batch \
    -ex 'set breakpoint pending on' -ex 'set pagination off' -ex 'set confirm off' \
    -ex 'break crypto_pwhash' \
    -ex "run $* <'$input' >'$work/$name.out' 2>'$work/$name.err'" \
    -ex "gcore $work/$name.derivation.core" \
    -ex 'delete' -ex 'break exit' -ex 'continue' \
    -ex "gcore $work/$name.exit.core" \
    -ex 'kill' --args "$shs" >"$work/$name.gdb" 2>&1 || true
  for moment in derivation exit; do
    if [ ! -s "$work/$name.$moment.core" ]; then
      echo "$name: no core dump at the $moment" >&2
      cat "$work/$name.gdb" >&2
      exit 1
    fi
  done
}

dump encrypt-file /dev/null encrypt --strong --phrase-file "$work/phrase" "$work/text"
dump encrypt-dash "$work/phrase" encrypt --strong --phrase-file - "$work/text"
dump encrypt-stdin "$work/phrase" encrypt --strong --phrase-file /dev/stdin "$work/text"
dump decrypt-file /dev/null decrypt --strong --phrase-file "$work/phrase" "$work/block"
dump decrypt-dash "$work/phrase" decrypt --strong --phrase-file - "$work/block"
dump decrypt-stdin "$work/phrase" decrypt --strong --phrase-file /dev/stdin "$work/block"
# At a terminal: gdb and shs on a pseudo-terminal, the phrase typed after each of shs's prompts.
runner=(python3 "$here/type-at-prompts.py" "$work/phrase")
dump encrypt-terminal /dev/null encrypt --strong "$work/text"
dump decrypt-terminal /dev/null decrypt --strong "$work/block"
runner=()

failed=0
for core in "$work"/*.core; do
  for form in "$typed" "$capitals" "$capitalsKept"; do
    for encoding in UTF-8 UTF-16LE UTF-32LE; do
      if grep -qaP "$(pattern "$form" "$encoding")" "$core"; then
        echo "${core##*/}: holds \"$form\" in $encoding" >&2
        failed=1
      fi
    done
  done
done
# The dumps are of the real work: each run reached the derivation with the right phrase.
grep -q '^ShS/0200/03/' "$work/encrypt-dash.out" || { echo "encrypt made no block" >&2; failed=1; }
[ "$(cat "$work/decrypt-dash.out")" = 'A text to lock away.' ] || { echo "decrypt gave no text" >&2; failed=1; }
grep -q '^ShS/0200/03/' "$work/encrypt-terminal.out" ||
  { echo "encrypt at the terminal made no block" >&2; cat "$work/encrypt-terminal.gdb" >&2; failed=1; }
[ "$(cat "$work/decrypt-terminal.out")" = 'A text to lock away.' ] ||
  { echo "decrypt at the terminal gave no text" >&2; cat "$work/decrypt-terminal.gdb" >&2; failed=1; }
exit "$failed"
