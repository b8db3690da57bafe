#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need (root or sudo), and
# returns at once when they are all there.
#   deps.sh                      what ./scripts/run.sh and ./scripts/test.sh need
#   deps.sh android32            that and the i386 libraries of ./scripts/android32.sh
#   deps.sh --list [android32]   prints the list, one package a line (scripts/check-deps.py)
# Every outside header and library the CMake files find names one of these packages.
set -euo pipefail
base=(cmake ninja-build g++ clang libclang-rt-14-dev
      libexpat1-dev libpng-dev libspng-dev zlib1g-dev
      libgtest-dev libbenchmark-dev libstb-dev
      libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
      libfreetype-dev fonts-dejavu-core openjdk-17-jdk-headless
      pkg-config xvfb libsfml-dev python3 libmpg123-dev)
android32=(libc++-14-dev:i386 libc++abi-14-dev:i386 libc6-dev:i386 libgcc-12-dev:i386
           libexpat1-dev:i386 libpng-dev:i386 zlib1g-dev:i386 googletest)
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
case "${1:-}" in
  "") ;;
  android32) want32=1; pkgs+=("${android32[@]}") ;;
  *) echo "deps.sh: unknown set '$1' (known: android32)" >&2; exit 2 ;;
esac
if [ $list -eq 1 ]; then
  printf '%s\n' "${pkgs[@]}"
  exit 0
fi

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
[ ${#missing[@]} -eq 0 ] && exit 0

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
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
