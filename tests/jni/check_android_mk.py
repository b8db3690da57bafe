#!/usr/bin/env python3
"""The device build (jni/Android.mk, read by GNU make with ndk-build's variables stubbed)
compiles every source file of the engine and the game, the three GLES2 renderer files the
device draws with, the recorder of played runs (hosts/replay) and jni/'s own, and names no
file that is not there.

usage: check_android_mk.py MAKE SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

MAKE = ROOT = None
GLES = {"engine/render/gles/GlesRenderer.cpp", "engine/render/gles/GlesTextures.cpp",
        "engine/render/gles/QuadShader.cpp"}


def sources_of(module, abi="arm64-v8a"):
    """LOCAL_SRC_FILES of the module, as paths from the top of the tree."""
    jni = os.path.join(ROOT, "jni")
    with tempfile.TemporaryDirectory() as stub:
        files = {
            "clear.mk": "LOCAL_MODULE :=\nLOCAL_SRC_FILES :=\n",
            "prebuilt.mk": "",
            "shared.mk": "$(info MODULE $(LOCAL_MODULE) $(LOCAL_SRC_FILES))\n",
            "top.mk": f"my-dir = {jni}\nCLEAR_VARS := {stub}/clear.mk\n"
                      f"PREBUILT_STATIC_LIBRARY := {stub}/prebuilt.mk\n"
                      f"BUILD_SHARED_LIBRARY := {stub}/shared.mk\nTARGET_ARCH_ABI := {abi}\n"
                      f"include {jni}/Android.mk\nall: ;\n",
        }
        for name, text in files.items():
            with open(os.path.join(stub, name), "w") as f:
                f.write(text)
        out = subprocess.run([MAKE, "-s", "-f", os.path.join(stub, "top.mk")], capture_output=True,
                             text=True, check=True).stdout
    for line in out.splitlines():
        words = line.split()
        if words[:2] == ["MODULE", module]:
            return {os.path.relpath(os.path.normpath(os.path.join(jni, w)), ROOT) for w in words[2:]}
    raise AssertionError(f"Android.mk builds no module {module}: {out}")


def tree_sources(folder):
    found = set()
    for d, _, names in os.walk(os.path.join(ROOT, folder)):
        found |= {os.path.relpath(os.path.join(d, n), ROOT) for n in names if n.endswith(".cpp")}
    return found


class AndroidMk(unittest.TestCase):
    def test_the_library_holds_every_engine_and_game_source(self):
        listed = sources_of("towerdef")
        engine = {f for f in tree_sources("engine") if not f.startswith("engine/render/gles/")}
        jni = {f for f in tree_sources("jni") if os.path.dirname(f) == "jni"}
        wanted = engine | tree_sources("Classes") | GLES | jni | tree_sources("hosts/replay")
        self.assertEqual(sorted(wanted - listed), [], "sources the device build leaves out")
        self.assertEqual(sorted(listed - wanted), [], "sources the device build has no business with")
        self.assertTrue(all(os.path.isfile(os.path.join(ROOT, f)) for f in listed))


if __name__ == "__main__":
    MAKE, ROOT = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
