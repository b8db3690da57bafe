#!/usr/bin/env bash
# Builds the monkey (tools/monkey) in the sanitizer presets named (asan, ubsan; asan by
# default) and runs its bounded label there: fixed seeds that together meet every screen,
# and seeds of the clock. Only the monkey is built, so a tree of its own costs about a
# minute on two cores. JOBS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(asan)
for p in "${presets[@]}"; do
  case "$p" in asan|ubsan|debug|release) ;; *) echo "monkey.sh: no preset '$p'" >&2; exit 2 ;; esac
done
./scripts/deps.sh
for p in "${presets[@]}"; do
  cmake --preset "$p" >/dev/null
  cmake --build "build/$p" ${JOBS:+-j$JOBS} --target tests_monkey
  ctest --no-tests=error --test-dir "build/$p" --output-on-failure -j"${JOBS:-$(nproc)}" -L '^monkey$'
done
