#!/usr/bin/env bash
# Builds the fuzz preset (clang + libFuzzer) and runs every fuzz target for a bounded time:
# FUZZ_SECONDS per target (10 by default, about a minute in all plus the build).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset fuzz -DFUZZ_SECONDS="${FUZZ_SECONDS:-10}" >/dev/null
cmake --build build/fuzz -j"${JOBS:-4}" --target fuzzers
ctest --no-tests=error --test-dir build/fuzz --output-on-failure -L fuzz -j"${JOBS:-2}"
