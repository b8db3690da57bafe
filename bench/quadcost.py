#!/usr/bin/env python3
"""Instructions per drawn quad of the battle frame's drawing walk: the scene visit, the
sprites' quads and the renderer's drawQuad, counted by callgrind over BM_TowerDraw
(bench/tower_frame.cpp; 112 towers firing at a crowd on map 6) and divided by the quads
handed to the renderer in the same walks (the benchmark's quadsDrawn counter).

    bench/quadcost.py [BENCH_TOWERS] [--frames N] [--units 300,1000] [--gl 0,1] [--again 0,1]

GL 0 is the null renderer, GL 1 the OpenGL ES 2 renderer's batching (its draw calls go out
after the walk, uncounted). Walk "frame" is the frame's own drawing walk, which settles the
child lists that changed and works out the transforms that moved; "again" walks the same
frame a second time, with nothing left to settle or work out. Needs valgrind; a release build (the default binary is
build/release/bench/bench_towers). Counts do not depend on the machine's load. Pictures
uploaded during the walks (the GL's copy into its pages) are counted apart and left out of
the figure per quad.
"""
import argparse
import os
import json
import subprocess
import sys
import tempfile


def walk_cost(binary, units, gl, again, frames):
    with tempfile.TemporaryDirectory() as tmp:
        out, report = os.path.join(tmp, "cg"), os.path.join(tmp, "report.json")
        env = dict(os.environ, TOWERDEF_BENCH_FRAMES=str(frames), LP_NUM_THREADS="0")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
             "--toggle-collect=*TowerBattle::draw*", binary,
             "--benchmark_filter=BM_TowerDraw/%d/%d/%d/" % (units, gl, again),
             "--benchmark_out=" + report, "--benchmark_out_format=json"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0 or not os.path.exists(out) or not os.path.exists(report):
            sys.exit("callgrind failed:\n" + run.stdout[-2000:] + run.stderr[-2000:])
        with open(report) as f:
            bench = [b for b in json.load(f)["benchmarks"] if b["name"].startswith("BM_TowerDraw/")]
        if len(bench) != 1 or "error_message" in bench[0] or "quadsDrawn" not in bench[0]:
            sys.exit("BM_TowerDraw/%d/%d/%d gave no quadsDrawn: %s" % (units, gl, again, bench))
        total = None
        with open(out) as f:
            for line in f:
                if line.startswith("totals:"):
                    total = int(line.split()[1])
        if not total:
            sys.exit("no instructions counted in " + out)
        # A picture first seen in a walk is uploaded then, inside the GL's own code: the
        # driver's copy, not the walk's work, so it is counted apart.
        uploads = 0
        annotate = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        for line in annotate.stdout.splitlines():
            if "engine::GlesTextures::upload(" in line:
                uploads = max(uploads, int(line.split()[0].replace(",", "")))
        return total, uploads, int(bench[0]["quadsDrawn"]), int(bench[0]["iterations"])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("binary", nargs="?", default="build/release/bench/bench_towers")
    p.add_argument("--frames", type=int, default=100)
    p.add_argument("--units", default="300,1000")
    p.add_argument("--gl", default="0,1")
    p.add_argument("--again", default="0,1")
    a = p.parse_args()
    print("%-6s %-3s %-6s %6s %14s %14s %10s %16s" % ("units", "GL", "walk", "walks", "instructions",
                                                     "of it uploads", "quads", "instr. per quad"))
    for units in [int(u) for u in a.units.split(",")]:
        for gl in [int(g) for g in a.gl.split(",")]:
            for again in [int(g) for g in a.again.split(",")]:
                total, uploads, quads, walks = walk_cost(a.binary, units, gl, again, a.frames)
                print("%-6d %-3d %-6s %6d %14d %14d %10d %16.1f" % (units, gl, "again" if again else "frame", walks,
                                                                 total, uploads, quads, (total - uploads) / quads),
                      flush=True)


if __name__ == "__main__":
    main()
