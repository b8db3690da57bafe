#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need (root or sudo), and
# returns at once when they are all there.
#   deps.sh                      what ./scripts/run.sh and ./scripts/test.sh need
#   deps.sh android32            that and the i386 libraries of ./scripts/android32.sh
#   deps.sh arm32 | arm64        that, and for ./scripts/arm.sh's preset of that name clang, lld,
#                                the user-mode emulator and GoogleTest's sources here, and
#                                Debian's armhf or arm64 libraries unpacked into build/sysroot
#                                (scripts/sysroot.sh), not installed
#   deps.sh --list [SET]         prints the list, one package a line (scripts/check-deps.py);
#                                an unpacked one is qualified with its architecture (zlib1g-dev:arm64)
# Every outside header and library the CMake files find names one of these packages.
set -euo pipefail
base=(cmake ninja-build g++ clang libclang-rt-14-dev
      libexpat1-dev libpng-dev libspng-dev zlib1g-dev
      libgtest-dev libbenchmark-dev libstb-dev
      libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
      libfreetype-dev fonts-dejavu-core openjdk-17-jdk-headless
      pkg-config xvfb libxtst6 libsfml-dev python3 libmpg123-dev make)
android32=(libc++-14-dev:i386 libc++abi-14-dev:i386 libc6-dev:i386 libgcc-12-dev:i386
           libexpat1-dev:i386 libpng-dev:i386 zlib1g-dev:i386 googletest)
# The ARM builds: this machine's tools, and the packages of the sysroot (with what they depend
# on). qemu-user comes without its binfmt registration: the tests start the emulator themselves.
arm=(clang lld qemu-user googletest python3)
arm_sysroot=(libc6-dev libgcc-12-dev libc++-14-dev libc++abi-14-dev
             libexpat1-dev libpng-dev zlib1g-dev libmpg123-dev)
no_recommends=(qemu-user)
# Debian 12's libc++ packages of two architectures install the same paths under
# /usr/lib/llvm-14, so the i386 ones take the place of the amd64 ones, which nothing here
# uses (the native builds use libstdc++; libFuzzer carries its own copy). Whatever depends
# on them (libc++-dev, libc++abi-dev) goes with them.
android32_displaces=(libc++-14-dev:amd64 libc++abi-14-dev:amd64 libunwind-14-dev:amd64
                     libc++1-14:amd64 libc++abi1-14:amd64 libunwind-14:amd64)

list=0
[ "${1:-}" = --list ] && { list=1; shift; }
pkgs=("${base[@]}")
want32=0
sysroot_arch=""
case "${1:-}" in
  "") ;;
  android32) want32=1; pkgs+=("${android32[@]}") ;;
  arm32) sysroot_arch=armhf; pkgs+=("${arm[@]}") ;;
  arm64) sysroot_arch=arm64; pkgs+=("${arm[@]}") ;;
  *) echo "deps.sh: unknown set '$1' (known: android32, arm32, arm64)" >&2; exit 2 ;;
esac
if [ $list -eq 1 ]; then
  printf '%s\n' "${pkgs[@]}"
  [ -n "$sysroot_arch" ] && printf "%s:$sysroot_arch\n" "${arm_sysroot[@]}"
  exit 0
fi
sysroot() {
  [ -z "$sysroot_arch" ] || "$(dirname "$0")/sysroot.sh" "$sysroot_arch" "${arm_sysroot[@]}"
}

native=$(dpkg --print-architecture)
# installed P: P (no architecture) is installed for this machine's one or for all.
installed() {
  local arch=""
  [[ $1 == *:* ]] && arch=${1#*:}
  dpkg-query -W -f='${db:Status-Abbrev} ${Architecture}\n' "$1" 2>/dev/null |
    grep -qE "^ii +(${arch:-$native|all})\$"
}
missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { sysroot; exit 0; }

SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ $want32 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
displaced=()
if [ $want32 -eq 1 ]; then
  for p in "${android32_displaces[@]}"; do
    installed "$p" && displaced+=("$p")
  done
fi
echo "deps.sh: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
# removed first, on their own: in one transaction dpkg may unpack the i386 ones before
if [ ${#displaced[@]} -gt 0 ]; then
  echo "deps.sh: removing ${displaced[*]}, whose paths the i386 libc++ takes" >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq "${displaced[@]}"
fi
plain=() bare=()
for p in "${missing[@]}"; do
  if [[ " ${no_recommends[*]} " == *" $p "* ]]; then bare+=("$p"); else plain+=("$p"); fi
done
[ ${#plain[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${plain[@]}"
[ ${#bare[@]} -eq 0 ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${bare[@]}"
sysroot
