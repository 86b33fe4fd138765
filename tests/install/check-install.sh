#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: every file in its
# place, the installed shs working, the help file found from the installed bin/ folder, the
# desktop entry, the file type and the AppStream metainfo valid, and a block of either kind
# recognised by its content.
#   usage: check-install.sh <build-dir> <install_probe> <source-dir> <version>
set -euo pipefail
build=$1 probe=$2 source=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

for file in \
    bin/shroudscript bin/shs \
    share/shroudscript/help/shs.qhc share/shroudscript/help/shs.qch \
    share/applications/shroudscript.desktop \
    share/mime/packages/shroudscript.xml \
    share/metainfo/org.example.shroudscript.metainfo.xml \
    share/icons/hicolor/16x16/apps/shroudscript.png \
    share/icons/hicolor/32x32/apps/shroudscript.png \
    share/icons/hicolor/48x48/apps/shroudscript.png \
    share/icons/hicolor/scalable/apps/shroudscript.svg \
    share/man/man1/shs.1.gz share/man/man1/shroudscript.1.gz \
    share/doc/shroudscript/copyright; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
# The browser page, when it was built (make web): the same file.
page=$(sed -n 's/^SHS_WEB_PAGE:FILEPATH=//p' "$build/CMakeCache.txt")
if [ -n "$page" ] && [ -f "$page" ]; then
  cmp -s "$page" "$prefix/share/shroudscript/web/shroudscript.html" || fail "the browser page was not installed"
fi
# The notices of the code linked in or carried by the page: libsodium, utf8proc, libsodium.js.
for library in libsodium utf8proc libsodium.js; do
  grep -q "^Files: $library/" "$prefix/share/doc/shroudscript/copyright" || fail "the copyright file names no $library"
done
[ -x "$prefix/bin/shroudscript" ] && [ -x "$prefix/bin/shs" ] || fail "the programs are not executable"
for size in 16 32 48; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/shroudscript.png" | grep -q "PNG image data, $size x $size" \
    || fail "the ${size}x${size} icon is not a ${size}x${size} PNG"
done
for page in shs shroudscript; do
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH $(echo $page | tr a-z A-Z) 1" || fail "manual page $page"
done

# The installed shs turns "Hello" into the block of the format's worked example and back.
printf '\n' > "$work/no-phrase"
[ "$("$prefix/bin/shs" --version)" = "shs $version" ] || fail "shs --version does not say $version"
printf 'Hello' | "$prefix/bin/shs" encrypt --phrase-file "$work/no-phrase" > "$work/hello.shs"
printf '%s\r\n' '********************** START  Shroudscript **********************' 'ShS/0123/02/0/5' \
  'CWD1EVZup' 'ShS/59576' '**********************  END   Shroudscript **********************' > "$work/expected.shs"
cmp -s "$work/hello.shs" "$work/expected.shs" || fail "the installed shs wrote another block"
[ "$("$prefix/bin/shs" decrypt --phrase-file "$work/no-phrase" "$work/hello.shs")" = "Hello" ] || fail "shs decrypt"

# It reads the strong format's worked example ("Hello" under the phrase "SECRET"), also quoted in
# a reply, and reads back a strong block of its own: libsodium is there at run time (linked in).
printf 'SECRET\n' > "$work/secret"
printf '%s\r\n' '********************** START  Shroudscript **********************' 'ShS/0200/03/0/5' \
  'CCQGaAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAzwUA7KCQ' 'CfZOwesP8MbWktMOKROW7EBbR' \
  'ShS/17413' '**********************  END   Shroudscript **********************' > "$work/strong.shs"
sed 's/^/> /' "$work/strong.shs" > "$work/strong-quoted"
for block in "$work/strong.shs" "$work/strong-quoted"; do
  [ "$("$prefix/bin/shs" decrypt --phrase-file "$work/secret" "$block")" = "Hello" ] || fail "shs decrypt $block"
done
printf 'Hello' | "$prefix/bin/shs" encrypt --strong --phrase-file "$work/secret" > "$work/own-strong.shs"
sed -n 2p "$work/own-strong.shs" | grep -q '^ShS/0200/03/0/5'$'\r''$' || fail "shs encrypt --strong wrote no strong block"
[ "$("$prefix/bin/shs" decrypt --phrase-file "$work/secret" "$work/own-strong.shs")" = "Hello" ] \
  || fail "shs decrypt of its own strong block"

# The help file, found as the installed program finds it: from a program in the installed bin/.
cp "$probe" "$prefix/bin/install_probe"
found=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/install_probe" help) || fail "the installed help file is not usable"
[ "$found" = "$prefix/share/shroudscript/help/shs.qhc" ] || fail "the help file was found at $found"
rm "$prefix/bin/install_probe"

# The desktop entry and the file type pass their validators.
desktop-file-validate "$prefix/share/applications/shroudscript.desktop" || fail "desktop-file-validate"
xmllint --noout "$prefix/share/mime/packages/shroudscript.xml" || fail "xmllint"
mkdir -p "$work/data/mime/packages"
cp "$prefix/share/mime/packages/shroudscript.xml" "$work/data/mime/packages/"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/data/mime/packages/"
XDG_DATA_DIRS="$work/data" XDG_DATA_HOME="$work/none" update-mime-database "$work/data/mime" > "$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database"; }
if [ -s "$work/mime.log" ]; then cat "$work/mime.log"; fail "update-mime-database complained"; fi
[ -f "$work/data/mime/application/x-shroudscript.xml" ] || fail "the file type was not registered"

# The metainfo file passes its validator, names the installed desktop entry, and its newest
# release is this version.
metainfo="$prefix/share/metainfo/org.example.shroudscript.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
[ -f "$prefix/share/applications/$launchable" ] || fail "the launchable $launchable is not the installed desktop entry"
grep -q 'example\.org' "$metainfo" && fail "the metainfo file gives a placeholder address"
newest=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
[ "$newest" = "$version" ] || fail "the newest release in the metainfo file is $newest"

# A block is recognised by its name, and by its content under a name without a known
# extension, also after other text and without its header line; plain text is not. (A known
# extension such as .txt, or a mail's own headers, win over this low-priority content rule.)
cp "$work/hello.shs" "$work/letter.shs"
cp "$work/hello.shs" "$work/letter"
{ printf 'Dear Bob,\r\nhere it is:\r\n\r\n'; sed 1d "$work/hello.shs"; } > "$work/message-from-bob"
cp "$work/strong.shs" "$work/strong-letter"
{ printf 'Dear Bob,\r\nthe strong one:\r\n\r\n'; sed 1d "$work/strong.shs"; } > "$work/strong-message-from-bob"
printf 'just some text\r\n' > "$work/plain"
types=$(XDG_DATA_DIRS="$work/data" XDG_DATA_HOME="$work/none" "$probe" mime \
  "$work/letter.shs" "$work/letter" "$work/message-from-bob" "$work/strong-letter" \
  "$work/strong-message-from-bob" "$work/plain" | tr '\n' ' ')
block=application/x-shroudscript
[ "$types" = "$block $block $block $block $block text/plain " ] || fail "file types seen: $types"
echo "install layout, programs, help, desktop entry, file type and metainfo: all well"
