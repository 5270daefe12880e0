#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the layout a desktop expects.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The programs in bin, their data files in share/terravane-palette-editor: no link, no program
# folder under lib (what lintian calls executable-in-usr-lib).
data="$usr/share/terravane-palette-editor"
for program in terravane-palette-editor terravane-palette; do
  [ -f "$usr/bin/$program" ] && [ ! -L "$usr/bin/$program" ] && [ -x "$usr/bin/$program" ] ||
    fail "$program is not a program in bin"
done
[ -z "$(find "$usr/lib" -name 'terravane-palette*')" ] || fail "a program's file under lib"
for f in Descriptions.txt Readme-help.txt; do
  [ -f "$data/$f" ] || fail "$f is not in share/terravane-palette-editor"
done
# One name on the desktop: the desktop entry, its icon, the AppStream id and the MIME package; no
# placeholder address in anything installed for the desktop.
appid=io.github.terravane_palette_editor.TerravanePaletteEditor
desktop="$usr/share/applications/$appid.desktop"
metainfo="$usr/share/metainfo/$appid.metainfo.xml"
grep -qx "Icon=$appid" "$desktop" || fail "the desktop entry's icon is not $appid"
grep -q "<id>$appid</id>" "$metainfo" || fail "the AppStream id is not $appid"
grep -q "<launchable type=\"desktop-id\">$appid.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not launch $appid.desktop"
placeholders=$(grep -rl 'example\.\(org\|com\|net\)' "$usr/share" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
# German desktops name and describe it in German, as the MIME type's comment does.
grep -qx 'Name\[de\]=.\+' "$desktop" || fail "the desktop entry has no Name[de]"
grep -qx 'Comment\[de\]=.\+' "$desktop" || fail "the desktop entry has no Comment[de]"
appstreamcli validate --no-net "$metainfo" || fail "metainfo invalid"
# The programs as built link libimagequant: the GPL, as debian/copyright and the README say.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the AppStream licence is not GPL-3.0-or-later"
grep -q '<screenshot type="default">' "$metainfo" || fail "the AppStream file has no screenshot"
# The palettes' MIME type: valid for update-mime-database, a case-insensitive glob, and named by the
# desktop entry (which passes the file on) and by the AppStream file.
mimetype=application/x-terravane-palette
[ -f "$usr/share/mime/packages/$appid.xml" ] || fail "no MIME package"
errors=$(XDG_DATA_DIRS="$usr/share" update-mime-database "$usr/share/mime" 2>&1 >/dev/null) || fail "update-mime-database failed: $errors"
[ -z "$errors" ] || fail "update-mime-database complains: $errors"
grep -qx "[0-9]*:$mimetype:pal\*\.dat" "$usr/share/mime/globs2" || fail "no case-insensitive glob pal*.dat"
[ -f "$usr/share/mime/application/x-terravane-palette.xml" ] || fail "MIME type not in the database"
grep -qx "MimeType=\(.*;\)\?$mimetype;.*" "$desktop" || fail "desktop entry does not name $mimetype"
grep -qx "Exec=terravane-palette-editor %f" "$desktop" || fail "desktop entry does not pass the file"
grep -q "<mediatype>$mimetype</mediatype>" "$metainfo" || fail "AppStream file does not name $mimetype"
for size in 16 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$appid.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "${size}px icon has the wrong size"
done

# The command line runs from bin and reads the descriptions from the share folder; with the file gone
# there, it does not fall back on another folder. (Output is caught whole: grep -q leaving early would
# fail the pipe under pipefail.)
cli="$usr/bin/terravane-palette"
version=$("$cli" --version) || fail "terravane-palette --version"
[[ $version == "terravane-palette "[0-9]* ]] || fail "terravane-palette --version says $version"
palette="$(dirname "$0")/../data/PAL0.DAT"
table=$("$cli" show "$palette") || fail "terravane-palette show"
grep -q 'Black: background and outlines' <<<"$table" || fail "terravane-palette show finds no descriptions"
cp "$data/Descriptions.txt" "$usr/bin/Descriptions.txt"
mv "$data/Descriptions.txt" "$root/Descriptions.txt"
table=$("$cli" show "$palette") || fail "terravane-palette show without descriptions"
! grep -q 'Black: background and outlines' <<<"$table" || fail "terravane-palette read descriptions beside itself"
mv "$root/Descriptions.txt" "$data/Descriptions.txt"
rm "$usr/bin/Descriptions.txt"

# Man pages, readable without warnings.
for page in terravane-palette terravane-palette-editor; do
  man="$usr/share/man/man1/$page.1"
  [ -f "$man" ] || fail "no man page $page.1"
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "man page $page.1: $warnings"
  ! grep -q '<triplet>' "$man" || fail "man page $page.1 names a folder by a placeholder"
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
# Completion offers what the program lists: its commands, and for each command every option its
# --help gives, no more.
listed_commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }' | sort)
[ -n "$listed_commands" ] || fail "terravane-palette --help lists no commands"
offered_commands=$(complete_words terravane-palette "" | tr ' ' '\n' | grep -v '^-' | sort)
[ "$listed_commands" = "$offered_commands" ] || fail "completion offers the commands $(echo $offered_commands), --help lists $(echo $listed_commands)"
for command in $listed_commands; do
  listed=$("$cli" "$command" --help | sed -n 's/^  \(-[A-Za-z], \)\{0,1\}\(--[a-z0-9-]*\).*/\2/p' | sort -u)
  offered=$(complete_words terravane-palette "$command" -- | tr ' ' '\n' | sort -u)
  [ "$listed" = "$offered" ] ||
    fail "completion of $command: offers $(echo $offered); --help lists $(echo $listed)"
done

echo "install layout: 1 passed, 0 failed"
