#!/usr/bin/env bash
# A maintainer's check of the Debian packages, as root, in a fresh Debian 12 root made by debootstrap
# (it downloads from Debian's archive; not run in CI):
#
#   packaging/install-test.sh DEB_DIR [ROOT]
#
# DEB_DIR is where dpkg-buildpackage put the packages: the folder above the source tree. Installs the
# packages of DEB_DIR together with apt-get, starts both programs from the shell and the
# editor from its desktop entry, builds a scratch program against libtintbox-dev by find_package and
# by pkg-config, checks that Qt's form loader (as Designer) lists the swatch from the plugin package,
# then purges the packages and checks that no file is left behind. ROOT reuses a debootstrap root of
# an earlier run (it is changed); without it a new one is made and removed at the end.
set -euo pipefail

fail() {
  echo "install-test: $*" >&2
  exit 1
}

[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: install-test.sh DEB_DIR [ROOT]"
[ "$(id -u)" = 0 ] || fail "run as root (debootstrap and chroot)"
debs=$(realpath "$1")
compgen -G "$debs/*.deb" >/dev/null || fail "no .deb files in $debs"
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -eq 2 ]; then
  root=$(realpath "$2")
  keep_root=1
else
  root=$(mktemp -d /var/tmp/tpe-install-test.XXXXXX)
  keep_root=0
fi
cleanup() {
  local mounted=0
  for m in "$root/dev/pts" "$root/proc"; do
    if mountpoint -q "$m"; then umount "$m" || mounted=1; fi
  done
  # Never removes through a mount that is still there.
  if [ "$keep_root" = 0 ] && [ "$mounted" = 0 ]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || fail "debootstrap is missing (apt-get install debootstrap)"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev/pts "$root/dev/pts"
rm -rf "$root/root/tpe"
mkdir -p "$root/root/tpe/debs"
cp "$debs"/*.deb "$root/root/tpe/debs/"
cp -r "$source_dir/examples/tintbox-host" "$root/root/tpe/tintbox-host"
install -d -m 700 "$root/root/tpe/runtime"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/root/tpe/runtime \
    bash -euo pipefail -c "$1"
}

# A check that fails is reported and the others still run.
failed=()
check() {
  echo "== $1"
  in_root "$2" || failed+=("$1")
}

# Every file outside the package manager's own records, the caches and home folders.
snapshot() {
  in_root "find / -xdev \\( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /root \\
    -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \\) -prune \\
    -o -print | sort" >"$root/root/tpe/$1"
}

packages="terravane-palette-editor libtintbox1 libtintbox-dev qt6-designer-plugin-tintbox"

echo "== the packages together with what they need, and tools for the scratch programs"
in_root "apt-get update -qq && cd /root/tpe/debs && apt-get install -y -qq --no-install-recommends ./*.deb \
  && apt-get install -y -qq --no-install-recommends cmake make g++ pkg-config qt6-tools-dev libqt6opengl6-dev"
# The state with every dependency but without the packages, for the purge check at the end.
in_root "apt-get purge -y -qq $packages"
snapshot before.txt
in_root "cd /root/tpe/debs && apt-get install -y -qq --no-install-recommends ./*.deb"

head -c 1024 /dev/zero >"$root/root/tpe/PAL1.DAT"

check "terravane-palette-editor --version" 'timeout 10 terravane-palette-editor --version | grep -F " 1.3.0"'

check "the programs from the shell and from the menu entry" '
  # Still running after 5 seconds: it started and waits for the user.
  rc=0; timeout 5 terravane-palette-editor /root/tpe/PAL1.DAT || rc=$?
  [ "$rc" = 124 ] || { echo "the editor ended with $rc"; exit 1; }
  exec_line=$(sed -n "/^Exec=/ { s|^Exec=||; s|%f|/root/tpe/PAL1.DAT|; p }" \
    /usr/share/applications/io.github.terravane_palette_editor.TerravanePaletteEditor.desktop)
  read -r -a argv <<<"$exec_line"
  rc=0; timeout 5 "${argv[@]}" || rc=$?
  [ "$rc" = 124 ] || { echo "the menu entry (${argv[*]}) ended with $rc"; exit 1; }
  if [ -e /usr/bin/terravane-palette ]; then
    timeout 10 terravane-palette --version | grep -F " 1.3.0"
    timeout 10 terravane-palette check /root/tpe/PAL1.DAT
  fi
  for page in terravane-palette-editor terravane-palette; do
    [ ! -e /usr/bin/$page ] || [ -f /usr/share/man/man1/$page.1.gz ] || { echo "no man page for $page"; exit 1; }
  done
'

check "a scratch program against libtintbox-dev: find_package(Tintbox) and pkg-config" '
  cd /root/tpe
  cmake -S tintbox-host -B host-build >/dev/null && cmake --build host-build >/dev/null
  grep -q "^Tintbox_DIR:PATH=/usr/lib/.*/cmake/Tintbox$" host-build/CMakeCache.txt
  host-build/tintbox-host --demo >demo.txt && echo "find_package build: runs"
  cat >scratch.cpp <<EOF
#include <QApplication>
#include "ControlColour.h"
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ControlColour swatch;
    swatch.setColour(0x0000ff);
    return swatch.colour() == 0x0000ff ? 0 : 1;
}
EOF
  g++ -fPIC scratch.cpp -o scratch $(pkg-config --cflags --libs tintbox)
  ./scratch && echo "pkg-config build: runs"
'

check "the swatch in the Designer widget list (Qt's form loader reads the same plugin folder)" '
  cd /root/tpe
  mkdir -p widgets && cat >widgets/main.cpp <<EOF
#include <QApplication>
#include <QUiLoader>
#include <cstdio>
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (const QString &name : QUiLoader().availableWidgets())
        std::printf("%s\n", qPrintable(name));
}
EOF
  cat >widgets/CMakeLists.txt <<EOF
cmake_minimum_required(VERSION 3.25)
project(Widgets LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets UiTools)
add_executable(widgets main.cpp)
target_link_libraries(widgets PRIVATE Qt6::Widgets Qt6::UiTools)
EOF
  cmake -S widgets -B widgets-build >/dev/null && cmake --build widgets-build >/dev/null
  widgets-build/widgets | grep -x ControlColour
'

echo "== apt-get purge leaves no file behind"
in_root "apt-get purge -y -qq $packages"
snapshot after.txt
if ! diff -u "$root/root/tpe/before.txt" "$root/root/tpe/after.txt"; then
  failed+=("apt-get purge leaves no file behind (the files marked + above)")
fi
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "install test: passed"
