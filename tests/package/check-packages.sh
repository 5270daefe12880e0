#!/usr/bin/env bash
# Makes the Debian packages as Debian makes them, twice, and checks them:
#
#   tests/package/check-packages.sh SOURCE_DIR WORK_DIR
#
# Copies the sources (what git tracks or would track) into WORK_DIR/run1 and WORK_DIR/run2, runs
# `dpkg-buildpackage -us -uc -b` in each (which checks the Build-Depends first), and then checks that
# both runs made the same packages byte for byte (reproducible), that lintian -I finds no error, no
# warning and no hardening tag, that each override says why, and what each package holds: its files
# (tests/package/<package>.files; @TRIPLET@ stands for the multiarch folder, @CONFIG@ for the build
# type), the exact version of the dependencies between them, the library's symbols, shlibs and
# ldconfig trigger, and a -dbgsym package with the debugging symbols of every program and library.
#
# Each run builds the whole project without tests and benchmarks; where ccache is installed, the second
# run reuses what the first compiled (see below). WORK_DIR is kept for a look after a failure.
set -euo pipefail
source_dir=$(realpath "$1")
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
stop() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || stop "$tool is missing (the README's test command installs it)"
done
# Where ccache is installed, the second run takes what the first compiled from a cache of this test's
# own, empty at the start, so nothing compiled elsewhere goes into the packages. ccache hashes what
# shapes an object (the compiler, its flags, the preprocessed source, with debug information the
# folder as the build's prefix map writes it), so a path or anything else that differs between the
# two folders is still compiled anew and shows in the comparison of the packages.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR="$work/ccache" CCACHE_BASEDIR="$work"
  unset CCACHE_DISABLE CCACHE_READONLY CCACHE_RECACHE
  rm -rf "${CCACHE_DIR:?}"
fi
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=2}

# The README's set-up command installs what building needs, as the Build-Depends say: the same
# packages but the compiler (build-essential) and what only a run needs (picture formats, Qt's
# translations).
readme_packages=$(sed -n '/^## Set up/,/^## /p' "$source_dir/README.md" | grep -m1 'apt-get install' |
  sed 's/.*--no-install-recommends//; s/&&.*//' | tr ' ' '\n' |
  grep -vx -e '' -e 'g++' -e 'qt6-image-formats-plugins' -e 'qt6-translations-l10n' | sort)
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source_dir/debian/control" | sed '$d' |
  sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/(.*)//; s/ //g' | grep -vx -e '' -e 'debhelper-compat' |
  sort)
[ "$readme_packages" = "$build_depends" ] || fail "the README's set-up command and the Build-Depends differ:
$(diff <(echo "$readme_packages") <(echo "$build_depends") | grep '^[<>]' | sed 's/^</README:/; s/^>/Build-Depends:/')"

# The sources as a fresh clone has them, without the build folders inside the tree (nor this test's
# own work folder, should the build folder be one git does not ignore).
inside=${work#"$source_dir"/}
[ "$inside" != "$work" ] || inside=/
copy_sources() {
  local into=$1
  mkdir -p "$into"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | grep -zv "^$inside/" |
      tar --null --files-from - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$into"
  else
    (cd "$source_dir" && tar --exclude='./build*' --exclude='./obj-*' --exclude='./.git' -cf - .) |
      tar -xf - -C "$into"
  fi
}

for run in run1 run2; do
  rm -rf "${work:?}/$run"
  # The tree is named as the source package, as dpkg-source would unpack it.
  copy_sources "$work/$run/terravane-palette-editor"
  echo "== dpkg-buildpackage -us -uc -b in $work/$run"
  start=$SECONDS
  if ! (cd "$work/$run/terravane-palette-editor" && dpkg-buildpackage -us -uc -b) >"$work/$run.log" 2>&1; then
    tail -n 40 "$work/$run.log" >&2
    stop "dpkg-buildpackage failed in $run (the whole log: $work/$run.log)"
  fi
  echo "   $run took $((SECONDS - start)) s"
done
[ -z "${CCACHE_DIR:-}" ] || ccache --show-stats 2>/dev/null | grep -iE 'hits|misses' | sed 's/^/   ccache: /' || true
out="$work/run1"

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
packages=(terravane-palette-editor libtintbox1 libtintbox-dev qt6-designer-plugin-tintbox)
with_symbols=(terravane-palette-editor libtintbox1 qt6-designer-plugin-tintbox)

mapfile -t made < <(cd "$out" && ls ./*.deb | sed 's|^\./||' | sort)
mapfile -t wanted < <({
  printf "%s_${version}_${arch}.deb\n" "${packages[@]}"
  printf "%s-dbgsym_${version}_${arch}.deb\n" "${with_symbols[@]}"
} | sort)
[ "${made[*]}" = "${wanted[*]}" ] || fail "packages made: ${made[*]}; wanted: ${wanted[*]}"

# Reproducible: the second run, in another folder at another time, made the same bytes.
for file in "${made[@]}"; do
  cmp -s "$work/run1/$file" "$work/run2/$file" ||
    fail "$file differs between two builds (compare $work/run1/$file with $work/run2/$file)"
done

deb() { echo "$out/$1_${version}_${arch}.deb"; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
listing() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    sed 's|^\./|/|' | sort
}

# What each package holds: files and links, not folders ("path" or "path -> target").
for package in "${packages[@]}"; do
  [ -f "$(deb "$package")" ] || continue
  actual=$(listing "$(deb "$package")")
  expected=$(sed "s|@TRIPLET@|$triplet|g; s|@CONFIG@|none|g" "$here/$package.files" | sort)
  if [ "$actual" != "$expected" ]; then
    fail "$package holds other files than tests/package/$package.files:"
    diff -u <(echo "$expected") <(echo "$actual") | tail -n +3 >&2 || true
  fi
done

# The debugging symbols of each program and library, found by its build id in the -dbgsym package.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for package in "${with_symbols[@]}"; do
  dbgsym=$(deb "$package-dbgsym")
  [ -f "$dbgsym" ] && [ -f "$(deb "$package")" ] || continue
  rm -rf "$scratch/root" && dpkg-deb -x "$(deb "$package")" "$scratch/root"
  symbols=$(listing "$dbgsym")
  elves=0
  while IFS= read -r -d '' file; do
    id=$( (readelf -n "$file" 2>/dev/null || true) | sed -n 's/^ *Build ID: //p')
    [ -n "$id" ] || continue
    elves=$((elves + 1))
    grep -qx "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$symbols" ||
      fail "$package-dbgsym lacks the symbols of ${file#"$scratch/root"}"
    ! readelf -S "$file" | grep -q '\.debug_info' || fail "${file#"$scratch/root"} is not stripped"
  done < <(find "$scratch/root" -type f -print0)
  [ "$elves" -gt 0 ] || fail "$package holds no program or library with a build id"
done

# The packages depend on each other at exactly this version; the programs also on Qt through their
# shared library dependencies.
for package in terravane-palette-editor libtintbox-dev qt6-designer-plugin-tintbox; do
  depends=$(field "$package" Depends)
  [[ ", $depends," == *", libtintbox1 (= $version),"* ]] ||
    fail "$package does not depend on libtintbox1 (= $version): $depends"
done
for package in terravane-palette-editor libtintbox1 qt6-designer-plugin-tintbox; do
  [[ "$(field "$package" Depends)" == *"libqt6core6 (>= 6.4"* ]] ||
    fail "$package lacks its shared library dependencies: $(field "$package" Depends)"
done
lib_deb=$(deb libtintbox1)
[ "$(dpkg-deb -I "$lib_deb" shlibs)" = "libtintbox 1 libtintbox1 (>= ${version%-*})" ] ||
  fail "libtintbox1's shlibs file: $(dpkg-deb -I "$lib_deb" shlibs)"
lib_symbols=$(dpkg-deb -I "$lib_deb" symbols)
grep -q '^libtintbox\.so\.1 libtintbox1 #MINVER#$' <<<"$lib_symbols" &&
  grep -q '^ _ZN13ControlColour9setColourEj@Base 1\.3\.0$' <<<"$lib_symbols" || fail "libtintbox1's symbols file: $lib_symbols"
grep -qx "activate-noawait ldconfig" <(dpkg-deb -I "$lib_deb" triggers) ||
  fail "libtintbox1 lacks the ldconfig trigger"
[ "$(field libtintbox1 Multi-Arch)" = same ] || fail "libtintbox1 is not Multi-Arch: same"

# Each override carries its reason: a comment right above it or above the group of overrides it
# belongs to (a blank line ends a group).
for overrides in "$source_dir"/debian/*.lintian-overrides; do
  awk -v file="${overrides#"$source_dir"/}" '
    /^#/ { reason = 1; next }
    /^[[:space:]]*$/ { reason = 0; next }
    !reason { print file ": no reason above \"" $0 "\""; bad = 1 }
    END { exit bad }' "$overrides" >&2 || fail "an override without its reason"
done

# No error and no warning, and none of the hardening tags, which lintian reports as information.
changes="$out/terravane-palette-editor_${version}_${arch}.changes"
lintian -I --fail-on error,warning --tag-display-limit 0 "$changes" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.txt")"
! grep -q 'hardening-' "$work/lintian.txt" || fail "lintian: $(grep 'hardening-' "$work/lintian.txt")"

if [ "$failures" -gt 0 ]; then
  echo "debian packages: $failures failed" >&2
  exit 1
fi
echo "debian packages: ${#made[@]} packages made twice with the same bytes, lintian -I clean, contents as expected"
