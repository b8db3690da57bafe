#!/usr/bin/env python3
"""scripts/check-deps.py on the build tree that runs it (TOWERDEF_BUILD_DIR): it passes with
deps.sh's list, and fails, naming the file, once any package the tree needs is left out.
A small fake tree shows the faults a real tree should never have."""

import os
import runpy
import shutil
import tempfile
import types
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
check_deps = types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "scripts", "check-deps.py")))

BUILD = os.environ.get("TOWERDEF_BUILD_DIR", "")
DB = check_deps.Installed()


@unittest.skipUnless(BUILD, "TOWERDEF_BUILD_DIR is not set")
class ThisTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = check_deps.Tree(BUILD)
        cls.listed = check_deps.listed_packages(BUILD)

    def test_passes_with_the_list(self):
        self.assertEqual(check_deps.check(self.tree, self.listed, DB), [])

    def test_each_package_cmake_names_is_needed(self):
        names = sorted({pkg.split(":")[0] for pkg, _ in self.tree.records})
        self.assertTrue(names, "the tree records no outside packages")
        for name in names:
            with self.subTest(drop=name):
                kept = [p for p in self.listed if p.split(":")[0] != name]
                problems = "\n".join(check_deps.check(self.tree, kept, DB))
                for pkg, path in self.tree.records:
                    if pkg.split(":")[0] == name:
                        self.assertIn(path, problems)

    def test_each_listed_owner_of_a_found_file_is_needed(self):
        # one architecture left out (libpng-dev:i386 in the 32-bit tree) is caught as well
        for pkg, path in self.tree.records:
            for owner in self.tree.owners[path]:
                entry = next((p for p in self.listed if DB.key(p) == check_deps.qualify(owner, DB)),
                             None)
                if entry is None or len(self.tree.owners[path]) > 1:
                    continue
                with self.subTest(drop=entry, path=path):
                    kept = [p for p in self.listed if p != entry]
                    self.assertIn(path, "\n".join(check_deps.check(self.tree, kept, DB)))

    def test_the_headers_of_the_compiler_dependency_files_are_looked_at(self):
        headers = [p for p, kind in self.tree.seen.items() if kind == "header"]
        self.assertTrue(any(p.endswith("/expat.h") for p in headers), headers[:5])


class FakeTree(unittest.TestCase):
    """A tree with one fault each: what the check must say about it."""

    def tree(self, record="", cache="", link=""):
        d = tempfile.mkdtemp(prefix="check-deps-")
        self.addCleanup(shutil.rmtree, d)
        with open(os.path.join(d, "build.ninja"), "w") as f:
            f.write("rule cp\n  command = cp $in $out\n")
            if link:
                f.write(f"build x: cp y\n  LINK_LIBRARIES = {link}\n")
        with open(os.path.join(d, "CMakeCache.txt"), "w") as f:
            f.write(cache)
        with open(os.path.join(d, "outside-packages.txt"), "w") as f:
            f.write(record)
        return check_deps.Tree(d)

    def test_faults(self):
        stray_dir = tempfile.mkdtemp(prefix="check-deps-outside-")
        self.addCleanup(shutil.rmtree, stray_dir)
        stray = os.path.join(stray_dir, "libstray.so")
        open(stray, "w").close()
        listed = ["libexpat1-dev", "libpng-dev"]
        cases = [
            # (what the tree has, a line the check must print)
            (dict(record="libexpat1-dev\t/usr/include/expat.h\n"), None),
            (dict(record="libexpat1-dev\t/usr/include/expat.h\n"
                         "libstb-dev\t/usr/include/expat.h\n"),
             "CMake names Debian's libstb-dev for it, which scripts/deps.sh does not install"),
            (dict(record="libpng-dev\t/usr/include/expat.h\n"),
             "/usr/include/expat.h: CMake names libpng-dev for it, but it belongs to"),
            (dict(cache=f"STRAY_LIBRARY:FILEPATH={stray}\n"),
             f"{stray} (found by CMake): belongs to no Debian package"),
            (dict(link=stray), f"{stray} (linked): belongs to no Debian package"),
            (dict(link="-lno-such-library-anywhere"),
             "link line has -lno-such-library-anywhere, which the compiler cannot find"),
            (dict(cache="STB_INCLUDE_DIR:PATH=/usr/include/stb\n"),
             "/usr/include/stb (found by CMake): belongs to libstb-dev"),
        ]
        for have, says in cases:
            with self.subTest(have=have):
                problems = check_deps.check(self.tree(**have), listed, DB)
                if says is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(says in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
