#!/usr/bin/env bash
# Every C++ source of the project is formatted as .clang-format says.
#   usage: check-format.sh <source-dir>
set -euo pipefail
source=$1
cd "$source"
mapfile -d '' files < <(find engine cli ui tests bench fuzz web/engine web/tools \
  \( -name node_modules -o -name build \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print0)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no source found under $source"; exit 1; }
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "FAIL: the sources above are not formatted; run: clang-format -i <file>"
  exit 1
fi
echo "${#files[@]} sources formatted as .clang-format says"
