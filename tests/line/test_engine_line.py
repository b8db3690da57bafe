#!/usr/bin/env python3
"""The engine's modules form a line: a module's sources see its own headers and none of a
module above it, nor the GL renderer's; and the line engine/README.md writes
down is the one the build declares. Each case preprocesses a one-line file
with the flags the build compiles one of the module's own sources with (compile_commands.json),
so what passes here is what the build allows.

    test_engine_line.py BUILD_DIR SOURCE_DIR MODULE...      (the modules bottom first)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

build, source, line = sys.argv[1], sys.argv[2], sys.argv[3:]
engine = os.path.join(source, "engine")
# Flags that write files (objects, dependency files) or name the source; the probe has its own.
DROP_WITH_VALUE = {"-o", "-c", "-MT", "-MF", "-MQ"}
DROP = {"-MD", "-MMD"}


def first_header(folder):
    return sorted(f for f in os.listdir(os.path.join(engine, folder)) if f.endswith(".h"))[0]


def module_flags():
    flags = {}
    for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
        rel = os.path.relpath(entry["file"], engine)
        parts = rel.split(os.sep)
        if len(parts) != 2 or parts[0] not in line or parts[0] in flags:
            continue
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        kept, skip = [], False
        for a in args:
            if skip:
                skip = False
            elif a in DROP_WITH_VALUE:
                skip = True
            elif a not in DROP and a != entry["file"]:
                kept.append(a)
        flags[parts[0]] = (kept, entry["directory"])
    return flags


def preprocess(flags, directory, header, scratch):
    probe = os.path.join(scratch, re.sub(r"\W", "_", f"{id(flags)}_{header}") + ".cpp")
    with open(probe, "w") as f:
        f.write(f'#include "{header}"\n')
    r = subprocess.run(flags + ["-E", "-o", os.devnull, probe], cwd=directory,
                       capture_output=True, text=True)
    missing = r.returncode != 0 and header in r.stderr and re.search(r"No such file|not found", r.stderr)
    return r.returncode == 0, bool(missing), r.stderr.strip().splitlines()[:3]


def written_line():
    text = open(os.path.join(engine, "README.md"), encoding="utf-8").read()
    m = re.search(r"^line: (.*)$", text, re.M)
    return [s.strip() for s in m.group(1).split("<")] if m else []


def main():
    if written_line() != line:
        print(f"engine/README.md's line ({' < '.join(written_line())}) is not the one "
              f"engine/CMakeLists.txt declares ({' < '.join(line)})")
        return 1
    flags = module_flags()
    absent = [m for m in line if m not in flags]
    if absent:
        print(f"no compile command for a source of: {' '.join(absent)}")
        return 1
    # (module, header, None when it must be found, else why it must not)
    cases = []
    for i, m in enumerate(line):
        cases.append((m, f"{m}/{first_header(m)}", None))
        cases += [(m, f"{up}/{first_header(up)}", "which lies above it") for up in line[i + 1:]]
        cases.append((m, f"render/gles/{first_header('render/gles')}", "which only the hosts build on"))
    failures = []
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(4) as pool:
        runs = {pool.submit(preprocess, *flags[m], h, scratch): (m, h, why) for m, h, why in cases}
        for run, (m, h, why) in runs.items():
            found, missing, err = run.result()
            if why is None and not found:
                failures.append(f"{m} cannot include its own {h}: {err}")
            elif why is not None and not missing:
                failures.append(f"{m} reaches {h}, {why}" if found
                                else f"{m} including {h} failed for another reason: {err}")
    # A relative include would walk round the include folders.
    for folder, _, files in os.walk(engine):
        for f in files:
            text = open(os.path.join(folder, f), errors="replace").read()
            for inc in re.findall(r'^\s*#\s*include\s+"(\.\.?/[^"]*)"', text, re.M):
                failures.append(f"{os.path.relpath(os.path.join(folder, f), source)} includes {inc}")
    print(f"{len(cases)} includes across the line {' < '.join(line)}")
    for f in sorted(failures):
        print("FAIL", f)
    return 1 if failures else 0


sys.exit(main())
