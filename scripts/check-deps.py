#!/usr/bin/env python3
"""Checks that a configured and built tree uses nothing from outside the source tree that the
Debian packages of scripts/deps.sh do not bring, so that a fresh machine builds it too.

    check-deps.py [--set android32] [--drop PACKAGE]... BUILD_DIR

The list is deps.sh's, for the set the tree was configured for (cache TOWERDEF_DEPS_SET,
which the android32 and ARM toolchains set), unless --set names one.
An ARM tree builds against a sysroot of Debian packages unpacked by scripts/sysroot.sh
(cache TOWERDEF_SYSROOT): its files are looked up in the dpkg database written there, and
its packages count as installed, as "name:arch" (an architecture-independent one under the
sysroot's architecture), so deps.sh lists them as zlib1g-dev:arm64.
Looked at, each with `dpkg -S`:
- what the CMake files found and the package they name for it (outside-packages.txt): the
  package must be in the list, and it (or what it depends on) must own the file;
- the compilers, ninja and cmake the tree was configured with;
- every path in CMakeCache.txt that a find call stored;
- every header the compiler's dependency files name (ninja's deps log);
- every library on a link line (build.ninja).
A file must belong to a listed package or to one that a listed package depends on; a file of
no package at all (say /usr/local/include) fails too. --drop leaves a package out of the list,
to show what the check says when deps.sh forgets one.
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                        check=True).stdout.strip()


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def sysroot_db(sysroot):
    """The dpkg database scripts/sysroot.sh wrote in a sysroot, and the sysroot's architecture."""
    db = os.path.join(sysroot, "var", "lib", "dpkg")
    arches = read(os.path.join(db, "arch")).split()
    return db, (arches[-1] if arches else NATIVE)


class Installed:
    """The installed packages as "name:arch" keys, with what each depends on and provides:
    this machine's, and those unpacked into the sysroot, if one is given."""

    def __init__(self, sysroot=None):
        self.deps = {}
        self.multiarch = {}
        self.by_name = {}
        self.providers = {}
        self.read([])
        if sysroot:
            db, arch = sysroot_db(sysroot)
            self.read(["--admindir=" + db], arch)

    def read(self, where, all_as=None):
        out = run(["dpkg-query"] + where + ["-W", "-f",
                   "${db:Status-Abbrev}\t${Package}\t${Architecture}\t${Multi-Arch}\t"
                   "${Pre-Depends}\t${Depends}\t${Provides}\n"], check=True).stdout
        for line in out.splitlines():
            status, name, arch, ma, pre, deps, provides = line.split("\t")
            if not status.startswith("ii"):
                continue
            if all_as and arch == "all":
                arch = all_as
            key = f"{name}:{arch}"
            self.deps[key] = [d for d in (pre + "," + deps).split(",") if d.strip()]
            self.multiarch[key] = ma
            self.by_name.setdefault(name, []).append(key)
            for p in provides.split(","):
                p = re.sub(r"\(.*?\)", "", p).strip()
                if p:
                    self.providers.setdefault(p, []).append(key)

    def key(self, entry, arch=None):
        """The installed package a list entry or dependency means ("name[:arch]")."""
        name, _, qual = entry.partition(":")
        wanted = [qual] if qual and qual != "any" else [arch or NATIVE, "all"]
        for w in wanted:  # a sysroot's own first, over this machine's architecture-independent one
            for k in self.by_name.get(name, []):
                if k.rsplit(":", 1)[1] == w:
                    return k
        if qual == "any" or not qual:  # a foreign-arch package that serves any architecture
            for k in self.by_name.get(name, []):
                if self.multiarch.get(k) == "foreign" or qual == "any":
                    return k
        return None

    def closure(self, keys):
        """keys and everything they depend on, through every installed alternative."""
        seen = set()
        todo = [k for k in keys if k]
        while todo:
            k = todo.pop()
            if k in seen:
                continue
            seen.add(k)
            arch = k.rsplit(":", 1)[1]
            arch = NATIVE if arch == "all" else arch
            for dep in self.deps.get(k, []):
                for alt in dep.split("|"):
                    entry = re.sub(r"\(.*?\)|\[.*?\]", "", alt).strip()
                    hit = self.key(entry, arch)
                    targets = [hit] if hit else self.providers.get(entry.split(":")[0], [])
                    todo.extend(t for t in targets if t not in seen)
        return seen


def owners(paths, sysroot=None):
    """path -> the installed packages ("name:arch") that own it, [] for none; a file of the
    sysroot is asked of the sysroot's database, and named with its architecture."""
    inside = {p for p in paths if sysroot and under(p, sysroot)}
    result = owners_in(paths - inside)
    if inside:
        db, arch = sysroot_db(sysroot)
        bases = list(dict.fromkeys([os.path.normpath(sysroot), os.path.realpath(sysroot)]))
        local = {}
        for p in inside:
            forms = [f[len(b):] for f in (os.path.normpath(p), os.path.realpath(p))
                     for b in bases if f.startswith(b + os.sep)]
            local[p] = list(dict.fromkeys(forms))
        found = owners_in({f for fs in local.values() for f in fs}, ["--admindir=" + db])
        for p, fs in local.items():
            who = next((found[f] for f in fs if found.get(f)), [])
            result[p] = [w if ":" in w else f"{w}:{arch}" for w in who]
    return result


def under(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return path == folder or path.startswith(folder + os.sep)


def owners_in(paths, where=()):
    result = {}
    candidates = {}
    for p in paths:
        forms = []
        for q in (p, os.path.normpath(p), os.path.realpath(p)):
            forms.append(q)
            # /lib is /usr/lib on a merged /usr; dpkg knows a file under one of the two
            if q.startswith("/usr/lib/"):
                forms.append(q[4:])
            elif q.startswith("/lib/"):
                forms.append("/usr" + q)
        candidates[p] = list(dict.fromkeys(forms))
    every = sorted({f for fs in candidates.values() for f in fs})
    found = {}
    for i in range(0, len(every), 500):
        out = run(["dpkg-query", *where, "-S"] + every[i:i + 500]).stdout
        for line in out.splitlines():
            if line.startswith("diversion "):
                continue
            pkgs, sep, path = line.rpartition(": ")
            if sep and path in every:
                found[path] = [x.strip() for x in pkgs.split(",")]
    for p, forms in candidates.items():
        result[p] = next((found[f] for f in forms if f in found), [])
    return result


def in_tree(path, build, sysroot=None):
    """Inside the source or build tree; a sysroot there holds outside files all the same."""
    path = os.path.realpath(path)
    if sysroot and path != os.path.realpath(sysroot) and under(path, sysroot):
        return False
    return any(path == d or path.startswith(d + os.sep) for d in (ROOT, build))


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def cache_paths(build, sysroot=None):
    """Paths that find calls stored in the cache (not the compiler's own settings)."""
    paths = set()
    text = read(os.path.join(build, "CMakeCache.txt"))
    for m in re.finditer(r"^([A-Za-z0-9_.+-]+):(FILEPATH|PATH)=(.+)$", text, re.M):
        name, value = m.group(1), m.group(3)
        if name.startswith("CMAKE_") or value.endswith("-NOTFOUND"):
            continue
        for v in value.split(";"):
            if sysroot and os.path.realpath(v) == os.path.realpath(sysroot):
                continue  # the folder, not a file of it
            if os.path.isabs(v) and os.path.exists(v) and not in_tree(v, build, sysroot):
                paths.add(v)
    return paths


def header_paths(build, sysroot=None):
    out = run(["ninja", "-C", build, "-t", "deps"]).stdout
    paths = set()
    for line in out.splitlines():
        if line.startswith("    "):
            p = line.strip()
            if os.path.isabs(p) and os.path.exists(p) and not in_tree(p, build, sysroot):
                paths.add(p)
    return paths


def cache_value(build, name):
    m = re.search(rf"^{re.escape(name)}:[A-Z]+=(.*)$", read(os.path.join(build, "CMakeCache.txt")), re.M)
    return m.group(1) if m else ""


def link_paths(build, sysroot=None):
    """Libraries on the link lines; a bare -lNAME is looked up as the compiler would."""
    paths = set()
    text = read(os.path.join(build, "build.ninja"))
    names = set()
    for m in re.finditer(r"^\s*LINK_LIBRARIES = (.*)$", text, re.M):
        for word in m.group(1).split():
            if os.path.isabs(word) and os.path.exists(word) and not in_tree(word, build, sysroot):
                paths.add(word)
            elif re.fullmatch(r"-l[A-Za-z0-9_+.-]+", word):
                names.add(word[2:])
    cxx = cache_value(build, "CMAKE_CXX_COMPILER") or "c++"
    flags = cache_value(build, "CMAKE_CXX_FLAGS").split()
    target = cache_value(build, "TOWERDEF_TARGET")
    flags += ([f"--target={target}"] if target else []) + ([f"--sysroot={sysroot}"] if sysroot else [])
    for n in sorted(names):
        for lib in (f"lib{n}.so", f"lib{n}.a"):
            where = run([cxx] + flags + [f"-print-file-name={lib}"]).stdout.strip()
            if os.path.isabs(where):
                paths.add(where)
                break
        else:
            paths.add(f"-l{n}")
    return paths


TOOLS = ("CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER", "CMAKE_MAKE_PROGRAM", "CMAKE_COMMAND")


class Tree:
    """What one build tree takes from outside, with the packages that own each file."""

    def __init__(self, build):
        self.build = os.path.realpath(build)
        self.problems = []
        if not os.path.exists(os.path.join(self.build, "build.ninja")):
            self.problems.append(f"{self.build}: not a configured Ninja build tree")
        self.records = []  # (package CMake names, path)
        record_file = os.path.join(self.build, "outside-packages.txt")
        if os.path.exists(record_file):
            for line in read(record_file).splitlines():
                pkg, _, path = line.partition("\t")
                if pkg and path:
                    self.records.append((pkg, path))
        else:
            self.problems.append(f"{record_file}: missing (configure again)")
        self.sysroot = cache_value(self.build, "TOWERDEF_SYSROOT") or None
        if self.sysroot and not os.path.exists(sysroot_db(self.sysroot)[0]):
            self.problems.append(f"{self.sysroot}: the tree's sysroot has no package database "
                                 "(scripts/deps.sh unpacks it)")
        self.seen = {}  # path -> what brought it to notice
        tools = {cache_value(self.build, t) for t in TOOLS}
        for kind, paths in (("tool", {t for t in tools if os.path.isabs(t)}),
                            ("found by CMake", cache_paths(self.build, self.sysroot)),
                            ("header", header_paths(self.build, self.sysroot)),
                            ("linked", link_paths(self.build, self.sysroot))):
            for p in paths:
                self.seen.setdefault(p, kind)
        for p in [w for w in self.seen if w.startswith("-l")]:
            self.problems.append(f"link line has {p}, which the compiler cannot find")
            del self.seen[p]
        self.owners = owners(set(self.seen) | {p for _, p in self.records}, self.sysroot)


def check(tree, listed, db):
    """The problems of a tree against a package list, one line each."""
    problems = list(tree.problems)
    listed_keys = {}
    for entry in listed:
        k = db.key(entry)
        if k is None:
            problems.append(f"{entry}: listed in scripts/deps.sh but not installed")
        else:
            listed_keys[entry] = k
    allowed = db.closure(listed_keys.values())

    for pkg, path in tree.records:
        name = pkg.split(":")[0]
        mine = [k for s, k in listed_keys.items() if s.split(":")[0] == name]
        if not mine:
            problems.append(f"{path}: CMake names Debian's {pkg} for it, "
                            "which scripts/deps.sh does not install")
            continue
        brought = db.closure(mine)
        who = tree.owners[path]
        if not any(qualify(o, db) in brought for o in who):
            problems.append(f"{path}: CMake names {pkg} for it, but it belongs to "
                            f"{', '.join(who) or 'no package'}, which the listed "
                            f"{', '.join(mine)} does not bring")

    for path, kind in sorted(tree.seen.items()):
        who = tree.owners[path]
        if not who:
            problems.append(f"{path} ({kind}): belongs to no Debian package")
        elif not any(qualify(o, db) in allowed for o in who):
            problems.append(f"{path} ({kind}): belongs to {', '.join(who)}, which no package "
                            "in scripts/deps.sh brings")
    return problems


def listed_packages(build, deps_set=None):
    """scripts/deps.sh's list for the set the tree was configured for (TOWERDEF_DEPS_SET)."""
    if deps_set is None:
        deps_set = cache_value(os.path.realpath(build), "TOWERDEF_DEPS_SET")
    cmd = [os.path.join(ROOT, "scripts", "deps.sh"), "--list"] + ([deps_set] if deps_set else [])
    return run(cmd, check=True).stdout.split()


def qualify(owner, db):
    """dpkg -S says "name:arch" for multi-arch packages and "name" for the rest."""
    if ":" in owner:
        return owner
    return db.key(owner) or owner


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", help="configured and built tree, e.g. build/debug")
    ap.add_argument("--set", default=None,
                    help="the deps.sh set the tree needs (default: the tree's TOWERDEF_DEPS_SET)")
    ap.add_argument("--drop", action="append", default=[], help="leave a package out of the list")
    args = ap.parse_args()
    listed = [p for p in listed_packages(args.build, args.set) if p not in args.drop]
    tree = Tree(args.build)
    problems = check(tree, listed, Installed(tree.sysroot))
    for p in problems:
        print(f"check-deps: {p}")
    if problems:
        print(f"check-deps: {args.build}: {len(problems)} problem(s); add the package to "
              "scripts/deps.sh or find the file with CMake (cmake/OutsidePackages.cmake)")
        return 1
    print(f"check-deps: {args.build}: every outside file belongs to a package of scripts/deps.sh")
    return 0


if __name__ == "__main__":
    sys.exit(main())
