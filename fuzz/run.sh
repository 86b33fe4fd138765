#!/usr/bin/env bash
# Runs the fuzz target over the block reader for $FUZZ_SECONDS seconds (default 60), from the
# seed corpus in fuzz/corpus. Fails when libFuzzer reports a finding; the input that caused it
# is left in <build-dir>/fuzz/findings/.
#   usage: fuzz/run.sh <build-dir>     (a build configured with -DSHS_FUZZ=ON under clang)
set -euo pipefail

build="${1:?usage: fuzz/run.sh <build-dir>}"
here="$(cd "$(dirname "$0")" && pwd)"
target="$build/fuzz/shs_fuzz_reader"
seconds="${FUZZ_SECONDS:-60}"

if [[ ! -x "$target" ]]; then
  echo "fuzz/run.sh: $target is missing; configure $build with -DSHS_FUZZ=ON and build it" >&2
  exit 2
fi

# New inputs go into a working corpus of the build, so the seeds in the source tree stay as
# they are.
work="$build/fuzz/corpus"
findings="$build/fuzz/findings"
mkdir -p "$work" "$findings"

if ! "$target" -max_len=4096 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$here/corpus"; then
  echo "fuzz/run.sh: finding; the input is in $findings/" >&2
  exit 1
fi
