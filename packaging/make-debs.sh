#!/usr/bin/env bash
# Makes the Debian packages from a built CMake tree with dpkg's own tools, the steps debhelper takes:
# install once into debian/tmp, split the files into packages by packaging/debian/<package>.install,
# add each package's copyright, changelog and lintian overrides, compress man pages, compute the
# shared library dependencies, write the control files and build the .deb files.
#
#   packaging/make-debs.sh BUILD_DIR [OUT_DIR]     (OUT_DIR defaults to BUILD_DIR/debs)
#
# Needs dpkg-dev. Runs as any user: the packages' files belong to root through dpkg-deb.
set -euo pipefail

fail() {
  echo "make-debs: $*" >&2
  exit 1
}

is_elf() { [ "$(od -An -tx1 -N4 "$1" | tr -d ' ')" = 7f454c46 ]; }

[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: make-debs.sh BUILD_DIR [OUT_DIR]"
build=$(realpath "$1")
out=$(realpath -m "${2:-$build/debs}")
packaging=$(cd "$(dirname "$0")" && pwd)
[ -f "$build/CMakeCache.txt" ] || fail "$build is not a CMake build folder"
for tool in dpkg-gencontrol dpkg-shlibdeps dpkg-parsechangelog dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install dpkg-dev)"
done

# The changelog's upstream version is the project's: a release bumps both.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
debian_version=$(dpkg-parsechangelog -l "$packaging/debian/changelog" -S Version)
[ "${debian_version%-*}" = "$project_version" ] ||
  fail "packaging/debian/changelog is at $debian_version, the project at $project_version"

# A package for /usr holds the multiarch library folder, as the loader, pkg-config and CMake look there.
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$libdir" = "lib/$arch" ] || fail "the build installs libraries to $libdir, not lib/$arch"

mkdir -p "$out"
work=$(mktemp -d "$build/deb-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
cp "$packaging/debian/control" "$packaging/debian/changelog" "$work/debian/"
cd "$work"

DESTDIR="$work/debian/tmp" cmake --install "$build" --prefix /usr >/dev/null

# Stripped as dh_strip strips: debugging symbols and the .comment and .note sections out.
while IFS= read -r -d '' file; do
  is_elf "$file" || continue
  case "$file" in
  *.so | *.so.*) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file" ;;
  *) strip --remove-section=.comment --remove-section=.note "$file" ;;
  esac
done < <(find debian/tmp -type f -print0)

packages=$(sed -n 's/^Package: //p' debian/control)

# Split by the .install lists; a pattern with no match is skipped (an optional part not built), but a
# file that no list takes fails, so nothing installed is left out of the packages unnoticed.
for package in $packages; do
  root="debian/$package"
  mkdir -p "$root"
  while read -r pattern; do
    [ -n "$pattern" ] || continue
    for path in debian/tmp/$pattern; do
      [ -e "$path" ] || [ -L "$path" ] || continue
      relative=${path#debian/tmp/}
      mkdir -p "$root/$(dirname "$relative")"
      mv "$path" "$root/$relative"
    done
  done <"$packaging/debian/$package.install"
done
left=$(find debian/tmp ! -type d -printf '%P\n' | sort)
[ -z "$left" ] || fail "installed but in no package (add them to a packaging/debian/*.install):
$left"

for package in $packages; do
  root="debian/$package"
  doc="$root/usr/share/doc/$package"
  mkdir -p "$doc"
  install -m 644 "$packaging/debian/copyright" "$doc/copyright"
  gzip -9n <"$packaging/debian/changelog" >"$doc/changelog.Debian.gz"
  if [ -f "$packaging/debian/$package.lintian-overrides" ]; then
    install -D -m 644 "$packaging/debian/$package.lintian-overrides" \
      "$root/usr/share/lintian/overrides/$package"
  fi
  if [ -d "$root/usr/share/man" ]; then
    find "$root/usr/share/man" -type f ! -name '*.gz' -exec gzip -9nf {} +
  fi
  mkdir -p "$root/DEBIAN"
  for control in shlibs triggers; do
    if [ -f "$packaging/debian/$package.$control" ]; then
      install -m 644 "$packaging/debian/$package.$control" "$root/DEBIAN/$control"
    fi
  done
  # dpkg-deb makes every file root's; the modes are normalised as the archive expects.
  find "$root" -type d -exec chmod 755 {} +
  find "$root" -type f ! -perm /111 -exec chmod 644 {} +
  find "$root" -type f -perm /111 -exec chmod 755 {} +
done

# Dependencies on shared libraries, after every package's shlibs file is in place so that the
# packages find each other's libraries.
for package in $packages; do
  root="debian/$package"
  : >"debian/$package.substvars"
  elf=()
  while IFS= read -r -d '' file; do
    if is_elf "$file"; then elf+=("$file"); fi
  done < <(find "$root" -type f ! -path "$root/DEBIAN/*" -print0)
  if [ ${#elf[@]} -gt 0 ]; then
    dpkg-shlibdeps -T"debian/$package.substvars" "${elf[@]}"
  fi
  (cd "$root" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z | xargs -0 -r md5sum) \
    >"$root/DEBIAN/md5sums"
  chmod 644 "$root/DEBIAN/md5sums"
  dpkg-gencontrol -p"$package" -P"$root" -T"debian/$package.substvars"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out" >/dev/null
done
ls "$out"/*.deb
