#!/usr/bin/env bash
# Builds the sanitizer presets named (asan, tsan, ubsan; all three by default) and runs the
# test suite in each, except the long labels and the layout tour (label layout, minutes of
# play that only measure the screens; the golden runs play the game under the sanitizers).
# A sanitizer report fails its test.
# JOBS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(asan tsan ubsan)
for p in "${presets[@]}"; do
  case "$p" in asan|tsan|ubsan) ;; *) echo "sanitizers.sh: no preset '$p'" >&2; exit 2 ;; esac
done
./scripts/deps.sh
for p in "${presets[@]}"; do
  cmake --preset "$p" >/dev/null
  cmake --build "build/$p" ${JOBS:+-j$JOBS}
  ctest --no-tests=error --test-dir "build/$p" --output-on-failure -j"${JOBS:-$(nproc)}" \
    -LE 'soak|campaign|fuzz-long|layout'
done
