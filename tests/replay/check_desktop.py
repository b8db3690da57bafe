#!/usr/bin/env python3
"""The desktop host's recorded play, in an X server of its own (Xvfb) with a mouse driven
through XTEST: the game played in its window for a few seconds (Play pressed on the main
menu) is recorded in the data folder, the newest three runs kept; replayed by the simulator,
its last frame is the same picture, pixel for pixel, as the window's; a window killed by a
signal leaves a replay that says so and plays.

usage: check_desktop.py TOWERDEF TOWERDEF_SIM RESOURCES XVFB LIBXTST
"""
import ctypes
import os
import struct
import zlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import unrecorded

TOWERDEF = SIM = RESOURCES = XVFB = XTST = None
W, H = 1136, 800


def pixels(path):
    """The bytes of a PNG's pixels, row after row (8-bit RGB or RGBA, as the shots are)."""
    data = open(path, "rb").read()
    at, idat, w, h, bpp = 8, b"", 0, 0, 4
    while at < len(data):
        n = struct.unpack(">I", data[at:at + 4])[0]
        kind, chunk = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", chunk[:10])
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a, b = line[x - bpp] if x >= bpp else 0, prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return b"".join(rows)


class Pointer:
    """The X server's mouse, through the XTEST extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL(XTST)
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for f in (self.x11.XFlush, self.x11.XCloseDisplay):
            f.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def click(self, x, y):
        """A press and release at window point (x, y), top-left origin."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.1)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


class DesktopRecording(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="towerdef-desktop-replay-")
        # A display of its own: the server picks a free number and says which.
        r, w = os.pipe()
        cls.xvfb = subprocess.Popen([XVFB, "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (W, H), "-nolisten", "tcp"],
                                    pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            cls.display = ":" + f.readline().strip()
        cls.env = dict(os.environ, DISPLAY=cls.display, HOME=os.path.join(cls.dir, "home"))
        cls.env.pop("XDG_DATA_HOME", None)
        cls.data = os.path.join(cls.dir, "home", ".local", "share", "towerdef")

    @classmethod
    def tearDownClass(cls):
        if cls.xvfb:
            cls.xvfb.terminate()
            cls.xvfb.wait()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def window(self, *args):
        return subprocess.Popen([TOWERDEF, "--resources", RESOURCES] + list(args), env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def replay(self, path, script):
        return subprocess.run([SIM, "--resources", RESOURCES, "--replay", path, "-"], input=script,
                              capture_output=True, text=True, timeout=300)

    def test_a_played_window_replays_to_the_same_picture(self):
        shot = os.path.join(self.dir, "window.png")
        game = self.window("--frames", "600", "--shot", shot)
        pointer = Pointer(self.display)
        time.sleep(4)  # the logo, then the main menu's panel comes in
        pointer.click(W // 2, H - 130)  # Play
        pointer.close()
        _, err = game.communicate(timeout=120)
        self.assertEqual(game.returncode, 0, err)
        path = os.path.join(self.data, "replays", "run-1.replay")
        text = open(path).read()
        self.assertRegex(text, r"\n\d+ down 568 130\n")
        self.assertTrue(text.endswith(" end\n"), text[-200:])
        frames = int(text.splitlines()[-1].split()[0])
        replayed = os.path.join(self.dir, "replayed.png")
        r = self.replay(path, "frames %d\nshot %s\ndump\n" % (frames, replayed))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn('"scene":"MainScene"', r.stdout, "Play led on from the main menu")
        # The same last frame. The window's GL context and the simulator's offscreen one round
        # a blended pixel alike but for one step of 255 here and there; a frame apart, every
        # moving picture would differ by far more.
        a, b = pixels(shot), pixels(replayed)
        self.assertEqual(len(a), len(b))
        off = [abs(x - y) for x, y in zip(a, b) if x != y]
        self.assertLessEqual(max(off, default=0), 1)
        self.assertLess(len(off), len(a) / 1000)

    def test_the_data_folder_keeps_the_newest_three_runs(self):
        for _ in range(4):
            game = self.window("--frames", "5")
            game.communicate(timeout=60)
            self.assertEqual(game.returncode, 0)
        names = sorted(os.listdir(os.path.join(self.data, "replays")))
        self.assertEqual(names, ["run-1.replay", "run-2.replay", "run-3.replay"])
        explicit = os.path.join(self.dir, "mine.replay")
        game = self.window("--frames", "5", "--record", explicit)
        game.communicate(timeout=60)
        self.assertTrue(open(explicit).read().endswith("5 end\n"))

    def test_a_window_killed_by_a_signal_leaves_a_replay_that_plays(self):
        path = os.path.join(self.dir, "killed.replay")
        game = self.window("--record", path)
        time.sleep(3)
        game.send_signal(signal.SIGSEGV)
        game.communicate(timeout=60)
        self.assertEqual(game.returncode, unrecorded.ends_by(SIM, RESOURCES, signal.SIGSEGV))
        last = open(path).read().splitlines()[-1]
        m = re.fullmatch(r"(\d+) crash 11 \d", last)
        self.assertTrue(m, last)
        r = self.replay(path, "frames %s\ndump\n" % m.group(1))
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        print(__doc__)
        sys.exit(2)
    TOWERDEF, SIM, RESOURCES, XVFB = (os.path.abspath(a) for a in sys.argv[1:5])
    XTST = sys.argv[5]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
