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
# The palettes' MIME type: valid for update-mime-database, a case-insensitive glob, and named by the
# desktop entry (which passes the file on) and by the AppStream file.
mimetype=application/x-terravane-palette
[ -f "$usr/share/mime/packages/org.example.TerravanePaletteEditor.xml" ] || fail "no MIME package"
errors=$(XDG_DATA_DIRS="$usr/share" update-mime-database "$usr/share/mime" 2>&1 >/dev/null) || fail "update-mime-database failed: $errors"
[ -z "$errors" ] || fail "update-mime-database complains: $errors"
grep -qx "[0-9]*:$mimetype:pal\*\.dat" "$usr/share/mime/globs2" || fail "no case-insensitive glob pal*.dat"
[ -f "$usr/share/mime/application/x-terravane-palette.xml" ] || fail "MIME type not in the database"
grep -qx "MimeType=\(.*;\)\?$mimetype;.*" "$desktop" || fail "desktop entry does not name $mimetype"
grep -qx "Exec=terravane-palette-editor %f" "$desktop" || fail "desktop entry does not pass the file"
grep -q "<mediatype>$mimetype</mediatype>" "$usr/share/metainfo/org.example.TerravanePaletteEditor.metainfo.xml" \
  || fail "AppStream file does not name $mimetype"
for size in 16 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/org.example.TerravanePaletteEditor.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "${size}px icon has the wrong size"
done

# The command line: beside the editor (so it finds Descriptions.txt), runs from the link in bin.
cli_link="$usr/bin/terravane-palette"
[ -L "$cli_link" ] || fail "no terravane-palette link in bin"
[ "$(dirname "$(readlink -f "$cli_link")")" = "$folder" ] || fail "terravane-palette is not beside the editor"
# (Output is caught whole: grep -q leaving early would fail the pipe under pipefail.)
version=$("$cli_link" --version) || fail "terravane-palette --version"
[[ $version == "terravane-palette "[0-9]* ]] || fail "terravane-palette --version says $version"
table=$("$cli_link" show "$(dirname "$0")/../data/PAL0.DAT") || fail "terravane-palette show"
grep -q 'Black: background and outlines' <<<"$table" || fail "terravane-palette show finds no descriptions"

# Man pages, readable without warnings.
for page in terravane-palette terravane-palette-editor; do
  man="$usr/share/man/man1/$page.1"
  [ -f "$man" ] || fail "no man page $page.1"
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "man page $page.1: $warnings"
done

# Bash completion: offers the commands and a command's options (bash-completion's helpers stubbed).
completion="$usr/share/bash-completion/completions/terravane-palette"
[ -f "$completion" ] || fail "no bash completion"
complete_words() {
  bash -c '
    _init_completion() { cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD; }
    _filedir() { :; }
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _terravane_palette
    echo "${COMPREPLY[*]}"' _ "$completion" "$@"
}
[ "$(complete_words terravane-palette con)" = "convert" ] || fail "completion of commands"
complete_words terravane-palette replace --in | grep -qw -- --in-place || fail "completion of replace's options"
complete_words terravane-palette convert --to "" | grep -qw dat || fail "completion of formats"

echo "install layout: 1 passed, 0 failed"
