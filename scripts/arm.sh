#!/usr/bin/env bash
# Builds the engine, the game, the tools its tests drive and the tests for the phones'
# processors, 32-bit ARM (preset arm32, armeabi-v7a) and 64-bit ARM (preset arm64,
# arm64-v8a), with clang, libc++ and lld against Debian's packages of those architectures
# (cmake/arm.cmake), and runs them under Debian's user-mode emulator: every test but those
# that need a JVM (label jni) or a display (desktop, not built), the layout tour (label
# layout: what lies where on the screen is the same game on every processor, and the tour's
# hundreds of states take too long emulated) and the long labels; on arm64 the bot's whole
# campaign as well.
#   arm.sh [arm32] [arm64]      both by default; JOBS caps the parallel jobs
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(arm32 arm64)
for p in "${presets[@]}"; do
  case "$p" in arm32|arm64) ;; *) echo "arm.sh: no preset '$p' (arm32, arm64)" >&2; exit 2 ;; esac
done
timed() {
  local what=$1 start=$SECONDS
  shift
  "$@"
  echo "arm.sh: $what took $((SECONDS - start)) s"
}
for p in "${presets[@]}"; do
  timed "$p: packages" ./scripts/deps.sh "$p"
  cmake --preset "$p" >/dev/null
  timed "$p: build" cmake --build "build/$p" ${JOBS:+-j$JOBS}
  timed "$p: tests" ctest --no-tests=error --test-dir "build/$p" --output-on-failure \
    -j"${JOBS:-$(nproc)}" -LE 'soak|campaign|fuzz-long|jni|desktop|monkey|layout'
  if [ "$p" = arm64 ]; then
    timed "$p: campaign" ctest --no-tests=error --test-dir "build/$p" --output-on-failure -L campaign
  fi
done
