#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the layout a desktop expects.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }

link="$usr/bin/terravane-palette-editor"
[ -L "$link" ] || fail "no link in bin"
program=$(readlink -f "$link")
[ -x "$program" ] || fail "the link in bin does not reach the program"
folder=$(dirname "$program")
for f in Descriptions.txt Readme-help.txt; do
  [ -f "$folder/$f" ] || fail "$f is not beside the program"
done
desktop="$usr/share/applications/org.example.TerravanePaletteEditor.desktop"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.TerravanePaletteEditor.metainfo.xml" \
  || fail "metainfo invalid"
for size in 16 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/org.example.TerravanePaletteEditor.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "${size}px icon has the wrong size"
done
echo "install layout: 1 passed, 0 failed"
