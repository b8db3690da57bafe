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
        cls.db = check_deps.Installed(cls.tree.sysroot)  # an ARM tree's packages are unpacked there

    def test_passes_with_the_list(self):
        self.assertEqual(check_deps.check(self.tree, self.listed, self.db), [])

    def test_each_package_cmake_names_is_needed(self):
        names = sorted({pkg.split(":")[0] for pkg, _ in self.tree.records})
        self.assertTrue(names, "the tree records no outside packages")
        for name in names:
            with self.subTest(drop=name):
                kept = [p for p in self.listed if p.split(":")[0] != name]
                problems = "\n".join(check_deps.check(self.tree, kept, self.db))
                for pkg, path in self.tree.records:
                    if pkg.split(":")[0] == name:
                        self.assertIn(path, problems)

    def test_each_listed_owner_of_a_found_file_is_needed(self):
        # one architecture left out (libpng-dev:i386 in the 32-bit tree) is caught as well
        for pkg, path in self.tree.records:
            for owner in self.tree.owners[path]:
                entry = next((p for p in self.listed if self.db.key(p) == check_deps.qualify(owner, self.db)),
                             None)
                if entry is None or len(self.tree.owners[path]) > 1:
                    continue
                with self.subTest(drop=entry, path=path):
                    kept = [p for p in self.listed if p != entry]
                    self.assertIn(path, "\n".join(check_deps.check(self.tree, kept, self.db)))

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

    def sysroot(self):
        """A sysroot as scripts/sysroot.sh leaves it: zlib1g-dev:arm64 with one header (which
        depends on zlib1g, with one library), and a stray file of no package. This machine
        has zlib1g-dev too, for amd64 (the base set), which does not own the sysroot's."""
        root = tempfile.mkdtemp(prefix="check-deps-sysroot-")
        self.addCleanup(shutil.rmtree, root)
        db = os.path.join(root, "var", "lib", "dpkg")
        os.makedirs(os.path.join(db, "info"))
        os.makedirs(os.path.join(root, "usr", "include"))
        os.makedirs(os.path.join(root, "usr", "lib", "aarch64-linux-gnu"))
        for f in ("usr/include/zlib.h", "usr/include/stray.h", "usr/lib/aarch64-linux-gnu/libz.so.1"):
            open(os.path.join(root, f), "w").close()
        os.symlink("libz.so.1", os.path.join(root, "usr/lib/aarch64-linux-gnu/libz.so"))
        with open(os.path.join(db, "info", "format"), "w") as f:
            f.write("1\n")
        with open(os.path.join(db, "arch"), "w") as f:
            f.write(f"{check_deps.NATIVE}\narm64\n")
        with open(os.path.join(db, "status"), "w") as f:
            for name, depends in (("zlib1g-dev", "zlib1g (= 1.0)"), ("zlib1g", "")):
                f.write(f"Package: {name}\nStatus: install ok installed\nMaintainer: x <x@x>\n"
                        f"Architecture: arm64\nVersion: 1.0\nMulti-Arch: same\n"
                        + (f"Depends: {depends}\n" if depends else "") + "Description: x\n\n")
        lists = {"zlib1g-dev": ["/usr", "/usr/include", "/usr/include/zlib.h",
                                 "/usr/lib/aarch64-linux-gnu/libz.so"],
                 "zlib1g": ["/usr", "/usr/lib", "/usr/lib/aarch64-linux-gnu",
                              "/usr/lib/aarch64-linux-gnu/libz.so.1"]}
        for name, files in lists.items():
            with open(os.path.join(db, "info", f"{name}:arm64.list"), "w") as f:
                f.write("\n".join(files) + "\n")
        return root

    def test_sysroot_files_belong_to_the_packages_unpacked_there(self):
        root = self.sysroot()
        db = check_deps.Installed(root)
        header = os.path.join(root, "usr/include/zlib.h")
        lib = os.path.join(root, "usr/lib/aarch64-linux-gnu/libz.so")
        stray = os.path.join(root, "usr/include/stray.h")
        cache = f"TOWERDEF_SYSROOT:PATH={root}\nZLIB_INCLUDE_DIR:FILEPATH={header}\n"
        cases = [
            # (the tree's record, its link line, the list, a line the check must print)
            (f"zlib1g-dev\t{header}\n", lib, ["zlib1g-dev:arm64"], None),
            (f"zlib1g-dev\t{header}\n", lib, ["zlib1g-dev"],
             f"{header}: CMake names zlib1g-dev for it, but it belongs to zlib1g-dev:arm64, "
             f"which the listed zlib1g-dev:{check_deps.NATIVE} does not bring"),
            (f"zlib1g-dev\t{header}\n", lib, [],
             "CMake names Debian's zlib1g-dev for it, which scripts/deps.sh does not install"),
            ("", lib, ["zlib1g:arm64"],
             f"{header} (found by CMake): belongs to zlib1g-dev:arm64, which no package"),
            ("", stray, ["zlib1g-dev:arm64"], f"{stray} (linked): belongs to no Debian package"),
            ("", "", ["zlib1g-dev:arm64", "libmissing-dev:arm64"],
             "libmissing-dev:arm64: listed in scripts/deps.sh but not installed"),
        ]
        for record, link, listed, says in cases:
            with self.subTest(record=record, link=link, listed=listed):
                tree = self.tree(record=record, cache=cache, link=link)
                self.assertEqual(tree.sysroot, root)
                problems = check_deps.check(tree, listed, db)
                if says is None:
                    self.assertEqual(problems, [])
                    self.assertEqual(tree.owners[lib], ["zlib1g-dev:arm64"])
                else:
                    self.assertTrue(any(says in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
