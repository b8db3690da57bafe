#!/usr/bin/env bash
# Unpacks Debian's packages of another architecture, with everything they depend on, into
# build/sysroot/ARCH, for the ARM builds (cmake/arm.cmake) to compile, link and run against.
#   sysroot.sh ARCH PACKAGE...      ARCH: arm64 or armhf
# apt-get downloads them through package lists of its own under build/sysroot/.apt-ARCH, so
# the machine's dpkg, its architectures and its installed packages are left as they are
# (Debian's libc++ packages of two architectures cannot be installed side by side). Each is
# unpacked with dpkg-deb -x; absolute symbolic links are made relative so that they stay
# inside the sysroot. var/lib/dpkg in the sysroot is a dpkg database of what was unpacked,
# written here, so that `dpkg-query --admindir=SYSROOT/var/lib/dpkg -S FILE` names the
# package a file came from (scripts/check-deps.py asks it). Returns at once when the sysroot
# holds what was asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: sysroot.sh ARCH PACKAGE..." >&2; exit 2; }
arch=$1; shift
top=$PWD/build/sysroot
root=$top/$arch
request=$(printf '%s\n' "$@" | sort -u)
if [ "$(cat "$root/var/lib/dpkg/towerdef-request" 2>/dev/null)" = "$request" ]; then
  exit 0
fi

apt=$top/.apt-$arch
mkdir -p "$apt/lists/partial" "$apt/archives/partial"
: > "$apt/status"
# The machine's sources and keys; its architectures, lists, cache and status stay out of it.
opts=(-o "APT::Architecture=$arch" -o "APT::Architectures=" -o "APT::Architectures::=$arch"
      -o "Dir::State::Lists=$apt/lists" -o "Dir::State::status=$apt/status"
      -o "Dir::Cache=$apt" -o "Dir::Cache::archives=$apt/archives"
      -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "Debug::NoLocking=1")
echo "sysroot.sh: downloading $* for $arch" >&2
apt-get "${opts[@]}" -qq update
rm -f "$apt/archives/"*.deb
# From an empty status, so the download holds every package they depend on.
apt-get "${opts[@]}" -qq -y --no-install-recommends --download-only install "$@" >/dev/null

new=$top/.new-$arch
rm -rf "$new"
db=$new/var/lib/dpkg
mkdir -p "$db/info"
echo 1 > "$db/info/format"
printf '%s\n' "$(dpkg --print-architecture)" "$arch" > "$db/arch"
for deb in "$apt/archives/"*.deb; do
  dpkg-deb -x "$deb" "$new"
  name=$(dpkg-deb -f "$deb" Package)
  list=$name
  [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && list=$name:$(dpkg-deb -f "$deb" Architecture)
  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' -e 's|^$|/.|' \
    > "$db/info/$list.list"
  {
    echo "Package: $name"
    echo "Status: install ok installed"
    dpkg-deb -f "$deb" Maintainer Architecture Version Multi-Arch Pre-Depends Depends Provides
    echo "Description: $(dpkg-deb -f "$deb" Description | head -1)"
    echo
  } >> "$db/status"
done
# Laid out as Debian 12 is installed, /lib a link to /usr/lib: the emulator looks a path up
# in the sysroot first, but not for statx (32-bit glibc's stat), so the dynamic loader would
# think /lib/arm-linux-gnueabihf missing after one library it did not hold there.
for d in bin sbin lib lib32 lib64; do
  if [ -d "$new/$d" ] && [ ! -L "$new/$d" ]; then
    mkdir -p "$new/usr/$d"
    cp -a "$new/$d/." "$new/usr/$d/"
    rm -rf "${new:?}/$d"
    ln -s "usr/$d" "$new/$d"
  fi
done
# The machine's loader cache names its own libraries: the emulated loader must search the
# sysroot's folders instead (an empty cache is no cache).
mkdir -p "$new/etc"
: > "$new/etc/ld.so.cache"
# /lib/x/libz.so.1 from /usr/lib/x/libz.so must mean the sysroot's, not the machine's.
find "$new" -type l | while read -r link; do
  target=$(readlink "$link")
  case $target in
    /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$new$target")" "$link" ;;
  esac
done
dangling=$(find "$new" -xtype l)
if [ -n "$dangling" ]; then
  echo "sysroot.sh: links that lead nowhere in $new:" $dangling >&2
  exit 1
fi
printf '%s\n' "$request" > "$db/towerdef-request"
rm -rf "$root"
mv "$new" "$root"
echo "sysroot.sh: $root holds $(ls "$apt/archives/"*.deb | wc -l) packages" >&2
