#!/usr/bin/env bash
# Builds the release preset and runs the game. (Until the desktop host lands this runs
# the engine benchmark, the simplest honest thing the project can run.)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build build/release
exec ./build/release/bench/bench_frame
