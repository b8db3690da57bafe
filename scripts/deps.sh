#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need (root or sudo).
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev
      libexpat1-dev libpng-dev libspng-dev zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
      libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
      libfreetype-dev fonts-dejavu-core openjdk-17-jdk-headless
      pkg-config xvfb libsfml-dev python3 libmpg123-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
