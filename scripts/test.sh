#!/usr/bin/env bash
# Builds everything (debug preset) and runs the test suite except the long labels.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset debug >/dev/null
cmake --build build/debug
ctest --no-tests=error --test-dir build/debug --output-on-failure -j"$(nproc)" -LE 'soak|campaign|fuzz-long'
