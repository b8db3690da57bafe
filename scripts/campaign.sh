#!/usr/bin/env bash
# Plays the whole campaign with the bot (tools/bot) on a release build: ctest's label
# `campaign`, which the README's test command leaves out (but the portfolio measure, which
# bears that label too: `ctest -L portfolio`).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build build/release --target towerdef-bot
ctest --no-tests=error --test-dir build/release -L campaign -LE portfolio --output-on-failure
