"""Golden runs: plays a simulator script and compares every line it prints with the recording.

usage: golden.py --sim TOWERDEF_SIM [--resources DIR] [--record] SCRIPT.txt ...

The recording of NAME.txt is NAME.dumps.xz beside it: the simulator's standard output, one
JSON line per `dump` (and per `find`, had a script one), xz-compressed. Every line is
compared, dumps and find lines alike, as text first and, where the texts differ, as JSON to
name the first differing field. Nothing is normalised: a dump holds no path, clock or other
trace of the machine, and every run checks that (MACHINE_TRACES). --record writes the
recordings anew; a re-recording must be justified in its commit message (what changed in the
game's behaviour, and why).

Exit code 0 when every line matches, 1 on any difference (or a failed run), 2 on bad usage.
"""
import argparse
import json
import lzma
import os
import re
import subprocess
import sys


def recording_path(script):
    return os.path.splitext(script)[0] + ".dumps.xz"


def play(sim, resources, script, timeout):
    cmd = [sim] + (["--resources", resources] if resources else []) + [script]
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout.splitlines(), r.stderr


def read_recording(path):
    with lzma.open(path, "rt", encoding="utf-8") as f:
        return f.read().splitlines()


def write_recording(path, lines):
    data = ("\n".join(lines) + "\n").encode("utf-8")
    with open(path, "wb") as f:
        f.write(lzma.compress(data, preset=9 | lzma.PRESET_EXTREME))


def first_difference(a, b, path=""):
    """The path of the first field where two parsed JSON values differ, and both values."""
    if type(a) is not type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))
                                       and not isinstance(a, bool) and not isinstance(b, bool)):
        return path or "(the line)", a, b
    if isinstance(a, dict):
        for k in a:
            if k not in b:
                return "%s.%s" % (path, k) if path else k, a[k], "(missing)"
            d = first_difference(a[k], b[k], "%s.%s" % (path, k) if path else k)
            if d:
                return d
        for k in b:
            if k not in a:
                return "%s.%s" % (path, k) if path else k, "(missing)", b[k]
        return None
    if isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, "%s[%d]" % (path, i))
            if d:
                return d
        if len(a) != len(b):
            return "%s (length)" % (path or "(the line)"), len(a), len(b)
        return None
    return None if a == b else (path or "(the line)", a, b)


def is_dump(line):
    return line.startswith('{"scene":')


def where(lines, i):
    """Line i told as a player of the script sees it: which dump, at which frame and time."""
    try:
        v = json.loads(lines[i])
    except ValueError:
        return "line %d" % (i + 1)
    if is_dump(lines[i]):
        number = sum(1 for line in lines[:i + 1] if is_dump(line))
        return "dump %d of %d (line %d; frame %s, time %s s, scene %s)" % (
            number, sum(1 for line in lines if is_dump(line)), i + 1, v["frame"], v.get("time"), v.get("scene"))
    if isinstance(v, dict) and "find" in v:
        return "line %d (find %s)" % (i + 1, v["find"])
    return "line %d" % (i + 1)


def short(value):
    text = json.dumps(value)
    return text if len(text) <= 300 else text[:300] + " ..."


def compare(script, want, got):
    """Prints the first difference and the count; True when all lines match."""
    name = os.path.basename(script)
    differing = [i for i in range(min(len(want), len(got))) if want[i] != got[i]]
    if not differing and len(want) == len(got):
        return True
    dumps = [i for i in differing if is_dump(want[i])]
    missing = sum(1 for line in want[len(got):] if is_dump(line))
    extra = sum(1 for line in got[len(want):] if is_dump(line))
    print("%s: %d of %d recorded dumps differ%s%s" % (
        name, len(dumps) + missing, sum(1 for line in want if is_dump(line)),
        " (%d of them missing from the run)" % missing if missing else "",
        "; the run printed %d dumps more" % extra if extra else ""))
    if differing:
        i = differing[0]
        print("%s: first difference at %s" % (name, where(want, i)))
        try:
            d = first_difference(json.loads(want[i]), json.loads(got[i]))
        except ValueError:
            d = ("(not JSON)", want[i][:300], got[i][:300])
        if d:
            print("  field:    %s" % d[0])
            print("  recorded: %s" % short(d[1]))
            print("  now:      %s" % short(d[2]))
    else:
        i = min(len(want), len(got))
        longer = want if len(want) > len(got) else got
        print("%s: the %s from %s on" % (
            name, "run is missing the recorded lines" if len(want) > len(got) else "recording has no lines",
            where(longer, i)))
    return False


# What would tie a dump to one machine or one run: absolute paths, the simulator's own
# temporary settings folder.
MACHINE_TRACES = re.compile(r'(/tmp/|/home/|/work/|/root/|towerdef-sim-[A-Za-z0-9]{6})')


def portable(script, lines):
    bad = [(i, m.group(0)) for i, line in enumerate(lines) for m in [MACHINE_TRACES.search(line)] if m]
    for i, text in bad[:5]:
        print("%s: line %d holds %r" % (os.path.basename(script), i + 1, text))
    return not bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sim", required=True)
    ap.add_argument("--resources")
    ap.add_argument("--record", action="store_true", help="write the recordings anew")
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("scripts", nargs="+")
    args = ap.parse_args()
    ok = True
    for script in args.scripts:
        code, lines, err = play(args.sim, args.resources, script, args.timeout)
        if code != 0:
            print("%s: the simulator exited with %d after %d lines:\n%s" % (
                os.path.basename(script), code, len(lines), err.strip()))
            ok = False
            continue
        if not portable(script, lines):
            ok = False
            continue
        path = recording_path(script)
        if args.record:
            write_recording(path, lines)
            print("%s: recorded %d lines (%d bytes)" % (os.path.basename(path), len(lines), os.path.getsize(path)))
            continue
        if not os.path.exists(path):
            print("%s: no recording (%s); golden.py --record writes one" % (os.path.basename(script), path))
            ok = False
            continue
        if compare(script, read_recording(path), lines):
            print("%s: %d lines as recorded" % (os.path.basename(script), len(lines)))
        else:
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
