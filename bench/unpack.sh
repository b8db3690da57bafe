#!/bin/bash
# Start-up cost of the game's files on a device: the shipped AssetUnpacker against reading
# the files in place from the app package's zip, side by side (bench/unpack/UnpackBench.java).
#
#   bench/unpack.sh [ROUNDS]      (default 7; Resources/ of this tree)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
javac -encoding UTF-8 -d "$work/classes" jni/java/org/towerdef/AssetUnpacker.java bench/unpack/UnpackBench.java
java -cp "$work/classes" UnpackBench Resources "$work" "$rounds"
