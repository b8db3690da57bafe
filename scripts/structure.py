#!/usr/bin/env python3
"""Prints the include structure of the game and the engine: files, the include links between
their parts, links that run against the line of parts, loops, and the most included headers.

usage: scripts/structure.py [TREE]   (TREE: a checkout, default the one this script is in)

A part is a folder of Classes/ or a module of engine/. A class is its header with its source;
a loop is a set of classes that reach each other through includes.
"""
import os
import re
import sys
from collections import defaultdict

GAME_LINE = ["widgets", "data", ("battle", "screens"), "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root, top):
    for folder, _, names in os.walk(os.path.join(root, top)):
        for n in names:
            if n.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, n), root)


def class_of(path):
    return os.path.splitext(path)[0]


def resolve(root, path, inc, by_name):
    here = os.path.join(os.path.dirname(path), inc)
    if os.path.exists(os.path.join(root, here)):
        return os.path.normpath(here)
    for top in ("engine", "Classes"):
        p = os.path.join(top, inc)
        if os.path.exists(os.path.join(root, p)):
            return p
    hits = by_name.get(os.path.basename(inc), [])
    return hits[0] if len(hits) == 1 else None


def loops(nodes, edges):
    index, low, stack, on, out, n = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = n[0]
        n[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(comp)

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def part_of(path):
    bits = path.split("/")
    return bits[1] if len(bits) > 2 else "(top)"


def report(root, top, rank, layer_of=part_of, list_links=True):
    files = sorted(sources(root, top))
    by_name = defaultdict(list)
    for f in files:
        by_name[os.path.basename(f)].append(f)
    links, fan_in = set(), defaultdict(set)
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as h:
            for inc in INCLUDE.findall(h.read()):
                target = resolve(root, f, inc, by_name)
                if target and target.startswith(top + "/") and class_of(target) != class_of(f):
                    links.add((class_of(f), class_of(target)))
                    fan_in[target].add(f)
    classes = {class_of(f) for f in files}
    edges = defaultdict(set)
    for a, b in links:
        edges[a].add(b)
    up = [(a, b) for a, b in links if rank(layer_of(a)) < rank(layer_of(b))]
    across = [(a, b) for a, b in links if layer_of(a) != layer_of(b) and rank(layer_of(a)) == rank(layer_of(b))]
    found = loops(classes, edges)
    print("%s: %d files, %d classes, %d include links between classes, %d against the line, %d across it, "
          "%d loops%s" % (top, len(files), len(classes), len(links), len(up), len(across), len(found),
                          (" (" + ", ".join(str(len(c)) for c in found) + " classes)") if found else ""))
    for a, b in sorted(up + across) if list_links else []:
        print("  against or across the line: %s -> %s" % (a, b))
    for c in found:
        print("  loop: " + " ".join(sorted(os.path.relpath(x, top) for x in c)))
    top_headers = sorted(fan_in.items(), key=lambda kv: (-len(kv[1]), kv[0]))[:10]
    print("  most included: " + ", ".join("%s %d" % (h, len(s)) for h, s in top_headers))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    line = {}
    for i, step in enumerate(GAME_LINE):
        for name in step if isinstance(step, tuple) else (step,):
            line[name] = i
    report(root, "Classes", lambda p: line.get(p, -1))
    engine_line = []
    readme = os.path.join(root, "engine", "README.md")
    if os.path.exists(readme):
        m = re.search(r"^line: (.*)$", open(readme, encoding="utf-8").read(), re.M)
        if m:
            engine_line = [s.strip() for s in m.group(1).split("<")]
    # Without a line written down every module counts as its own rank: links between modules
    # are counted, not listed. A file at the top of engine/ (once a header of everything)
    # stands above the line.
    def engine_rank(p):
        if p == "(top)" and engine_line:
            return len(engine_line)
        return engine_line.index(p) if p in engine_line else -1

    report(root, "engine", engine_rank, list_links=bool(engine_line))


if __name__ == "__main__":
    main()
