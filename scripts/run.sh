#!/usr/bin/env bash
# Builds the release preset and runs the game: the desktop window when there is a display,
# otherwise the simulator's headless demo (the start-up path, printed as JSON dumps).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build build/release
desktop=build/release/hosts/desktop/towerdef
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  exec "$desktop" "$@"
fi
echo "run.sh: no display (or no desktop build); playing tools/sim/demo.txt headless" >&2
exec ./build/release/tools/sim/towerdef-sim tools/sim/demo.txt
