#!/usr/bin/env bash
# The version and the release date stand in the documents as the build has them: the manual
# pages' title lines, the AppStream release and the package names in the README.
#   usage: check-version-date.sh <source-dir> <version> <date YYYY-MM-DD> <month text "December 2026">
set -euo pipefail
source=$1 version=$2 date=$3 month=$4
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
for page in shs shroudscript; do
  title=$(head -n 1 "$source/packaging/man/$page.1")
  [[ $title == *"\"$month\" \"Shroudscript $version\""* ]] \
    || fail "$page.1 has the title line '$title', not the date \"$month\" and version $version"
done
grep -q "<release version=\"$version\" date=\"$date\">" "$source/packaging/org.example.shroudscript.metainfo.xml" \
  || fail "the metainfo's newest release is not version $version of $date"
while read -r name; do
  [ "$name" = "shroudscript_${version}_amd64.deb" ] || fail "the README names the package $name, not version $version"
done < <(grep -o 'shroudscript_[^ `]*\.deb' "$source/README.md")
grep -q "shroudscript_${version}_amd64.deb" "$source/README.md" || fail "the README names no package of version $version"
[ $status -eq 0 ] && echo "version $version of $date in every document"
exit $status
