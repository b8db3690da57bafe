#!/usr/bin/env bash
# Builds everything (debug preset) and runs the test suite except the long labels.
# JOBS caps the parallel jobs of the build and of the tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build build/debug ${JOBS:+-j$JOBS}
ctest --no-tests=error --test-dir build/debug --output-on-failure -j"${JOBS:-$(nproc)}" -LE 'soak|campaign|fuzz-long'
