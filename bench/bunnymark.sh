#!/usr/bin/env bash
# Bunnymark side by side: ours (offscreen and in an Xvfb window) against SFML 2.5's sprite
# path and its batched vertex-array path, at N = 10,000 and 50,000 sprites, 1136 x 800.
# The contenders alternate within every round; each prints one "fps=" line per run and the
# table at the end gives the medians over the rounds and the ratios ours / peer.
# SFML's batched path is run twice: with its default nearest filtering and with the
# bilinear filtering our renderer always uses (the same picture as ours).
#
# BEFORE=<another build's bunnymark_ours> adds that build as "before", in the same rounds.
#
# Installs nothing: it needs the release build (made here if missing), Xvfb and libsfml-dev.
#   ROUNDS=5 SECONDS_PER_RUN=3 bench/bunnymark.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-5}
SECONDS_PER_RUN=${SECONDS_PER_RUN:-3}
COUNTS=${COUNTS:-"10000 50000"}
BUILD=build/release

cmake --preset release >/dev/null
cmake --build "$BUILD" --target bunnymark_ours bunnymark_sfml >/dev/null
OURS=$BUILD/bench/bunnymark_ours
SFML=$BUILD/bench/bunnymark_sfml
for exe in "$OURS" "$SFML"; do
  [ -x "$exe" ] || { echo "bunnymark: $exe was not built (missing libraries?)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "bunnymark: Xvfb is not installed (package xvfb)" >&2; exit 1; }

# A private display number that nothing else uses.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

results=$(mktemp)
run() {  # name, command...
  local name=$1; shift
  local line
  line=$("$@" 2>/dev/null | grep '^bunnymark ' || true)
  # Another build of ours reports under our names.
  [[ $name == before-* ]] && line=${line/bunnymark ours-/bunnymark before-}
  [ -n "$line" ] || { echo "bunnymark: $name did not report" >&2; return; }
  echo "$line"
  echo "$line" >>"$results"
}

for round in $(seq "$ROUNDS"); do
  echo "-- round $round of $ROUNDS"
  for n in $COUNTS; do
    common=(--n "$n" --seconds "$SECONDS_PER_RUN" --warmup 5)
    run ours-offscreen env -u DISPLAY -u WAYLAND_DISPLAY "$OURS" --mode offscreen "${common[@]}"
    run sfml-sprite env DISPLAY=":$display" "$SFML" --mode sprite "${common[@]}"
    run ours-window env DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$OURS" --mode window "${common[@]}"
    if [ -n "${BEFORE:-}" ]; then
      run before-offscreen env -u DISPLAY -u WAYLAND_DISPLAY "$BEFORE" --mode offscreen "${common[@]}"
      run before-window env DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$BEFORE" --mode window "${common[@]}"
    fi
    run sfml-batched env DISPLAY=":$display" "$SFML" --mode batched "${common[@]}"
    run sfml-batched-linear env DISPLAY=":$display" "$SFML" --mode batched-linear "${common[@]}"
  done
done

echo
echo "software GL: llvmpipe, LP_NUM_THREADS=${LP_NUM_THREADS:-all cores}"
/usr/bin/python3 - "$results" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    m = re.match(r"bunnymark (\S+) n=(\d+) .* fps=([\d.]+)", line)
    if m:
        runs.setdefault((m[1], int(m[2])), []).append(float(m[3]))
med = {k: statistics.median(v) for k, v in runs.items()}
names = ["ours-window", "ours-offscreen", "before-window", "before-offscreen", "sfml-sprite", "sfml-batched",
         "sfml-batched-linear"]
names = [n for n in names if any(k[0] == n for k in med)]
counts = sorted({n for _, n in med})
print("median fps (runs)      " + "".join(f"{'N=' + str(n):>16}" for n in counts))
for name in names:
    cells = "".join(f"{med.get((name, n), float('nan')):>10.1f} ({len(runs.get((name, n), []))})  " for n in counts)
    print(f"{name:<22} {cells}")
print()
for ours in [n for n in names if not n.startswith("sfml")]:
    for peer in ["sfml-sprite", "sfml-batched", "sfml-batched-linear"] + (["before" + ours[4:]] if ours.startswith("ours") and "before" + ours[4:] in names else []):
        cells = "".join(f"{med.get((ours, n), float('nan')) / med.get((peer, n), float('nan')):>16.2f}" for n in counts)
        print(f"{ours + ' / ' + peer:<40}{cells}")
PY
rm -f "$results"
