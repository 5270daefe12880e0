#!/usr/bin/env bash
# Makes the Debian packages from the build, runs lintian over them and checks what each one holds:
# its files (tests/package/<package>.files; @TRIPLET@ stands for the multiarch folder, @CONFIG@ for
# the build type), the exact version of the dependencies between them, and the library's shlibs and
# ldconfig trigger.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

command -v lintian >/dev/null || {
  echo "FAIL: lintian is missing (the README's test command installs it)" >&2
  exit 1
}

"$source_dir/packaging/make-debs.sh" "$build" "$out" >/dev/null

version=$(dpkg-parsechangelog -l "$source_dir/packaging/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
packages=(terravane-palette-editor libtintbox1 libtintbox-dev qt6-designer-plugin-tintbox)

mapfile -t made < <(cd "$out" && ls ./*.deb | sed 's|^\./||' | sort)
mapfile -t wanted < <(printf "%s_${version}_${arch}.deb\n" "${packages[@]}" | sort)
[ "${made[*]}" = "${wanted[*]}" ] || fail "packages made: ${made[*]}; wanted: ${wanted[*]}"

field() { dpkg-deb -f "$out/$1_${version}_${arch}.deb" "$2"; }

for package in "${packages[@]}"; do
  deb="$out/${package}_${version}_${arch}.deb"
  [ -f "$deb" ] || continue
  # Files and links, not folders: "path" or "path -> target".
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    sed 's|^\./|/|' | sort)
  expected=$(sed "s|@TRIPLET@|$triplet|g; s|@CONFIG@|$config|g" "$here/$package.files" | sort)
  if [ "$actual" != "$expected" ]; then
    fail "$package holds other files than tests/package/$package.files:"
    diff -u <(echo "$expected") <(echo "$actual") | tail -n +3 >&2 || true
  fi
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
lib_deb="$out/libtintbox1_${version}_${arch}.deb"
[ "$(dpkg-deb -I "$lib_deb" shlibs)" = "libtintbox 1 libtintbox1 (>= ${version%-*})" ] ||
  fail "libtintbox1's shlibs file: $(dpkg-deb -I "$lib_deb" shlibs)"
[ "$(dpkg-deb -I "$lib_deb" triggers)" = "activate-noawait ldconfig" ] ||
  fail "libtintbox1 lacks the ldconfig trigger"
[ "$(field libtintbox1 Multi-Arch)" = same ] || fail "libtintbox1 is not Multi-Arch: same"

# No error and no warning; what is overridden carries its reason in the package.
if ! lintian --fail-on error,warning --tag-display-limit 0 "$out"/*.deb >"$out/lintian.txt" 2>&1; then
  fail "lintian:"
  cat "$out/lintian.txt" >&2
fi

if [ "$failures" -gt 0 ]; then
  echo "debian packages: $failures failed" >&2
  exit 1
fi
echo "debian packages: ${#packages[@]} packages made, lintian clean, file lists as expected"
