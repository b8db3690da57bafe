#!/usr/bin/env bash
# Builds the engine, the game and jni/ the way the NDK's 32-bit build sees them (preset
# android32: clang, libc++, 4-byte pointers; see cmake/android32.cmake) and runs the engine
# and foundation tests there. Only what those tests run is built.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh android32
cmake --preset android32 >/dev/null
cmake --build build/android32 ${JOBS:+-j$JOBS} \
  --target tests_engine tests_foundation towerdef_jni android_device_objects
ctest --no-tests=error --test-dir build/android32 --output-on-failure -j"${JOBS:-$(nproc)}" \
  -L 'engine|foundation'
