# Painters of the screens' pieces: buttons, panels, labels, digit strips, the logo, the
# loading bar, the title frame, the level map and the guide. PAINTERS names every painter
# of manifest.py's looks (the battle sprites live in sprites.py, the grounds in tiles.py).
# Each takes (w, h, *args) and returns an RGBA image of exactly w x h.
import math
import random

import numpy as np
from PIL import Image

import art
import sprites
import tiles
from art import Canvas, mix, shade
from sprites import ellipse_pts, reg, star_pts

TAU = 2 * math.pi
CREAM = (255, 246, 222)
GOLD = (246, 204, 84)


# ---------------------------------------------------------------- generic widgets

def _plate(c, box, rgb, radius, bevel=0.10, gloss=0.35, line=1.6):
    m = c.rrect(box, radius)
    c.part(m, rgb, line=line, soft=bevel, gloss=gloss)
    return m


def button(w, h, text, rgb, pressed, max_size=200):
    """A rounded, lit button; the pressed form is darker and sits a little lower."""
    c = Canvas(w, h)
    dy = 2 if pressed else 0
    base = shade(rgb, 0.72) if pressed else rgb
    r = min(w, h) * 0.24
    c.shadow((3, h * 0.35 + 3, w - 3, h - 1), alpha=0 if pressed else 80, blur=2)
    m = _plate(c, (3, 3 + dy, w - 4, h - 6 + dy), base, r, bevel=0.14, gloss=0.15)
    gloss_m = art.intersect(c.rrect((7, 6 + dy, w - 8, h * 0.48 + dy), r * 0.8), m)
    c.gradient(gloss_m, shade(base, 1.45), shade(base, 1.05), alpha=120 if not pressed else 60)
    if text:
        c.text(text, (10, 6 + dy, w - 10, h - 9 + dy), (255, 255, 255) if not pressed else (226, 226, 226),
               stroke=0.1, stroke_rgb=shade(rgb, 0.3), max_size=max_size)
    c.outline(1.2)
    return c.image()


def label(w, h, text, rgb, right_gap=0, max_size=200):
    """Words as large as fit (at most max_size: labels of one menu share a size); right_gap
    keeps the right edge clear where the next picture of a caption starts right after this
    one."""
    c = Canvas(w, h)
    c.text(text, (0, 0, w - right_gap, h), rgb, max_size=max_size)
    return c.image()


def dialoglabel(w, h, text, rgb):
    """A confirmation's question, kept to the upper part of the picture: the dialog's
    buttons rise to within a quarter of its height from the bottom, and its close button
    sits over the top right corner."""
    c = Canvas(w, h)
    c.text(text, (30, 8, w - 30, h * 0.74), rgb, max_size=42)
    return c.image()


def bubblelabel(w, h, text, rgb):
    """A hint's words, kept to the middle of the picture: it is drawn at the screen scale
    over a bubble drawn at 0.7 of it, whose body is only about 170 x 56 of the picture's
    units."""
    c = Canvas(w, h)
    c.text(text, (w / 2 - 85, h / 2 - 27, w / 2 + 85, h / 2 + 27), rgb)
    return c.image()


def panel(w, h, rgb, title):
    """A framed board: a lit rim round a darker field."""
    c = Canvas(w, h)
    r = max(8, min(w, h) * 0.09)
    rim = max(5, min(w, h) * 0.045)
    _plate(c, (1, 1, w - 2, h - 2), shade(rgb, 1.1), r, bevel=0.03, gloss=0.2)
    inner = c.rrect((rim, rim, w - rim - 1, h - rim - 1), max(3, r - rim * 0.7))
    c.gradient(inner, shade(rgb, 0.92), shade(rgb, 0.72))
    c.paint(art.subtract(art.dilate(inner, 1.2 * c.ss), inner), shade(rgb, 0.45))
    if min(w, h) >= 60:
        for x, y in ((rim * 0.5 + 3, rim * 0.5 + 3), (w - rim * 0.5 - 4, rim * 0.5 + 3), (rim * 0.5 + 3, h - rim * 0.5 - 4),
                     (w - rim * 0.5 - 4, h - rim * 0.5 - 4)):
            c.lit(c.circle(x, y, max(1.5, rim * 0.32)), shade(rgb, 1.5), soft=0.45, gloss=0.8)
    if title:
        c.text(title, (rim * 2, rim, w - rim * 2, min(h, 64)), GOLD)
    return c.image()


def window(w, h, rgb):
    """A frame with an open middle: the workshop, shop and achievements show their pages
    through it (the pages lie below the frame, on the backdrop)."""
    c = Canvas(w, h)
    rim = 34
    outer = c.rrect((1, 1, w - 2, h - 2), 40)
    hole = c.rrect((rim, rim, w - rim - 1, h - rim - 1), 22)
    c.part(art.subtract(outer, hole), shade(rgb, 1.1), line=1.6, soft=0.25, gloss=0.3)
    c.paint(art.subtract(art.dilate(hole, 2.0 * c.ss), hole), shade(rgb, 0.4))
    for x, y in ((rim / 2, rim / 2), (w - rim / 2, rim / 2), (rim / 2, h - rim / 2), (w - rim / 2, h - rim / 2)):
        c.lit(c.circle(x, y, 6), shade(rgb, 1.6), soft=0.45, gloss=0.8)
    c.window((rim, rim, w - rim, h - rim))
    return c.image()


def bar(w, h, rgb):
    c = Canvas(w, h)
    m = c.rrect((0, 0, w - 1, h - 1), min(h * 0.35, 3))
    c.gradient(m, shade(rgb, 1.25), shade(rgb, 0.8))
    c.paint(art.subtract(m, c.rrect((1, 1, w - 2, h - 2), min(h * 0.3, 2.5))), shade(rgb, 0.45))
    return c.image()


def strip(w, h, rgb, inset=0):
    """Ten digit cells 0-9: bold numerals with a dark edge, `inset` pixels clear of each side
    of a cell (where the game packs the cells that much closer)."""
    c = Canvas(w, h)
    cw = w / 10
    for k in range(10):
        c.text(str(k), (k * cw + inset, 0, (k + 1) * cw - inset, h), rgb, stroke=0.12, max_size=h * 0.95)
    return c.image()


def logo(w, h, text, rgb):
    """The title plate: cream letters on a deep panel trimmed with the given colour (the
    letters keep more than 7:1 contrast against the panel)."""
    c = Canvas(w, h)
    top, bot = h * 0.14, h * 0.86
    c.shadow((6, top + 8, w - 6, bot + 6), alpha=110, blur=4)
    trim = c.rrect((2, top, w - 3, bot), h * 0.2)
    c.part(trim, rgb, line=1.6, soft=0.06, gloss=0.5)
    field = c.rrect((9, top + 7, w - 10, bot - 7), h * 0.16)
    c.gradient(field, (34, 48, 96), (16, 22, 52))
    c.paint(art.subtract(art.dilate(field, 1.5 * c.ss), field), shade(rgb, 0.5))
    r = min(h * 0.2, w * 0.055)
    for x in (r * 2.0, w - r * 2.0):
        m = c.polygon(star_pts(x, h / 2, r, 0.45))
        c.glow(m, (255, 220, 120), 2, 160)
        c.part(m, GOLD, line=1.0, soft=0.3, gloss=0.9)
    c.text(text, (r * 3.6, top + 10, w - r * 3.6, bot - 10), CREAM, stroke=0.10, stroke_rgb=(10, 12, 30))
    return c.image()


def sky_scene(w, h, a, b, motif):
    """Backgrounds of the menus: a sky and rolling hills (anti-aliased), or plain."""
    c = Canvas(w, h, 2)
    full = c.rrect((0, 0, w, h), 0)
    c.gradient(full, a, b)
    if motif == "hills":
        c.glow(c.circle(w * 0.78, h * 0.2, h * 0.07), (255, 240, 190), 30, 200)
        c.paint(c.circle(w * 0.78, h * 0.2, h * 0.06), (255, 248, 220))
        rng = random.Random(4)
        for k in range(5):  # clouds
            x, y = rng.uniform(0.05, 0.95) * w, rng.uniform(0.08, 0.35) * h
            cl = art.union(*[c.circle(x + dx * 30, y + dy * 12, rr) for dx, dy, rr in
                             ((-1, 0.6, 34), (0, 0, 46), (1.1, 0.5, 36), (0.4, 0.9, 30))])
            c.lit(cl, (250, 252, 255), soft=0.3, gloss=0.0, alpha=220)
        ridge = [(0, h)] + [(x, h * 0.50 - 60 * math.sin(x / 170 + 1) - 30 * math.sin(x / 61)) for x in range(0, w + 8, 8)] + [(w, h)]
        c.paint(c.polygon(ridge), mix(b, (70, 90, 120), 0.5))
        for k, col in enumerate(((74, 140, 70), (58, 120, 58), (46, 100, 50))):
            pts = [(0, h)] + [(x, h * (0.62 + 0.1 * k) - 44 * math.sin(x / (150 + 30 * k) + k * 2.1)) for x in range(0, w + 8, 8)] + [(w, h)]
            c.lit(c.polygon(pts), col, soft=0.05, gloss=0.0, flat=True)
        # a castle on the far hill
        cx, cy = w * 0.2, h * 0.55
        castle = art.union(c.rrect((cx - 40, cy - 40, cx + 40, cy + 20), 0), c.rrect((cx - 60, cy - 70, cx - 36, cy + 20), 0),
                           c.rrect((cx + 36, cy - 70, cx + 60, cy + 20), 0), c.polygon([(cx - 64, cy - 70), (cx - 48, cy - 100), (cx - 32, cy - 70)]),
                           c.polygon([(cx + 32, cy - 70), (cx + 48, cy - 100), (cx + 64, cy - 70)]))
        c.paint(castle, mix(b, (60, 70, 100), 0.6))
    return c.image()


def bg(w, h, a, b, motif):
    if motif in ("stones", "snow"):
        return tiles.background(w, h, a, b, motif)
    return sky_scene(w, h, a, b, motif)


# ---------------------------------------------------------------- loading screens

def barframe(w, h):
    """The left half of the loading bar (the game mirrors it for the right half): a cap
    over x 0-74 and the opening over rows 9-35, which the stripes fill exactly (they run
    5.9 units above the frame's middle, and the sides beyond 376 units are masked)."""
    c = Canvas(w, h)
    opening = (74, 9, w + 20, 35)
    shell = c.rrect((2, 2, w + 30, h - 3), (h - 4) / 2)
    c.part(shell, (150, 110, 60), line=1.6, soft=0.08, gloss=0.4)
    c.gradient(art.intersect(shell, c.rrect((0, 38, w + 40, h), 0)), (120, 86, 48), (90, 62, 34), alpha=200)
    hole = c.rrect(opening, 6)
    c.paint(art.dilate(hole, 2.0 * c.ss), (60, 40, 24))
    c.img.putalpha(Image.fromarray(np.minimum(np.asarray(c.img.getchannel("A")), 255 - np.asarray(hole)).astype(np.uint8)))
    c.part(c.circle(38, h * 0.44, 12), (220, 60, 50), line=1.2, soft=0.4, gloss=0.9)
    c.paint(c.circle(34, h * 0.4, 4), (255, 200, 190), 200)
    return c.image()


def stripe(w, h, rgb):
    """One piece of the scrolling fill: diagonal bands repeating every 39 pixels, so that
    copies laid 38.9 apart (and moved on by that much) join without a seam."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    band = ((x + y * 0.9) % 39.0) < 19.5
    light, dark = np.array(shade(rgb, 1.25), np.float32), np.array(shade(rgb, 0.92), np.float32)
    col = np.where(band[..., None], light, dark)
    t = (y / max(1, h - 1))[..., None]
    col = col * (1.18 - 0.36 * t)
    col[0:2] = col[0:2] * 0.7 + 255 * 0.3
    out = np.dstack([np.clip(col, 0, 255), np.full((h, w), 255, np.float32)]).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


# ---------------------------------------------------------------- main menu

def tile(w, h, rgb):
    """A merlon of the menu's top border."""
    c = Canvas(w, h)
    c.part(c.rrect((1, 1, w - 2, h - 8), 4), rgb, soft=0.1, gloss=0.3)
    for k in range(3):
        c.paint(c.line([(6, 14 + k * 16), (w - 7, 14 + k * 16)], 1.2), shade(rgb, 0.65))
    c.part(c.polygon([(w * 0.3, h - 9), (w * 0.5, h - 1), (w * 0.7, h - 9)]), GOLD, line=1.0, soft=0.3)
    return c.image()


def bolt_joint(w, h, rgb):
    c = Canvas(w, h)
    c.part(c.circle(w / 2, h / 2, min(w, h) * 0.42), rgb, line=1.2, soft=0.4, gloss=0.9)
    return c.image()


def chevrons(w, h, rgb, period):
    """The running strip: chevrons every 40 pixels (the strip moves on by 120). The copies
    the menu hangs on its left end overlap its first 34 pixels, so nothing is drawn there:
    no chevron shows twice where the copies meet."""
    c = Canvas(w, h)
    step = period / 3
    for x in np.arange(step / 2, w, step):
        if x >= 34:
            c.part(c.polygon([(x, 3), (x + step * 0.42, h / 2), (x, h - 3), (x + step * 0.2, h / 2)]), rgb, line=0.8, soft=0.3)
    return c.image()


def options_frame(w, h):
    img = panel(w, h, (70, 60, 96), "Options")
    c = Canvas(w, h)
    c.img = img.resize((w * c.ss, h * c.ss), Image.BICUBIC)
    cx, cy = w / 2, h / 2
    for dy, text in ((-53, "Music"), (82, "Sound")):
        y = cy + dy
        c.part(c.rrect((cx - 160, y - 6, cx + 160, y + 6), 6), (30, 26, 42), line=1.0, soft=0.3)
        # above the knob (25 high over the track) wherever it stands
        c.text(text, (cx - 160, y - 62, cx + 160, y - 28), GOLD)
    out = c.image()
    out.paste(img.crop((0, 0, w, 60)), (0, 0))
    return out


def knob(w, h):
    c = Canvas(w, h)
    c.part(c.circle(w / 2, h / 2, w * 0.42), (240, 200, 60), line=1.4, soft=0.35, gloss=0.9)
    return c.image()


def tab(w, h, text, rgb, selected):
    """A help tab; the three share one letter size (the one that fits the longest word)."""
    img = button(w, h, text, rgb if selected else shade(rgb, 0.55), False, max_size=32)
    if selected:
        c = Canvas(w, h)
        c.paint(art.subtract(c.rrect((1, 1, w - 2, h - 4), min(w, h) * 0.24), c.rrect((6, 6, w - 7, h - 9), min(w, h) * 0.2)),
                (255, 236, 120))
        img.alpha_composite(c.image())
    return img


def help_page(w, h, title, lines):
    img = panel(w, h, (50, 70, 104), None)
    c = Canvas(w, h)
    c.text(title, (20, 10, w - 20, 80), GOLD)
    size = 40  # one size for every line: the largest at which the longest line fits
    while size > 8 and max(art.font(size * c.ss).getlength(t) for t in lines) > (w - 60) * 0.92 * c.ss:
        size -= 1
    for k, t in enumerate(lines):
        c.text(t, (30, 100 + k * 80, w - 30, 160 + k * 80), (240, 240, 240), max_size=size)
    img.alpha_composite(c.image())
    return img


# ---------------------------------------------------------------- level map

FLAG_OFFSETS = [
    [(-438, 269), (-433, 155), (-415, 59), (-366, -41), (-310, 6), (-418, -90), (-317, -117),
     (-317, -272), (-242, -179), (-238, -367)],
    [(-292, 100), (-119, -46), (-45, -148), (-137, -259), (-114, -145), (-48, -342), (28, -419),
     (123, -60), (182, -14), (57, -110)],
    [(306, -124), (221, 79), (-38, 107), (-184, 136), (-248, 191), (-112, 114), (83, 163),
     (316, 130), (244, 178), (341, 28)],
    [(556, 324), (505, 255), (531, 137), (417, 67), (590, 51), (459, 163), (445, -25),
     (486, -108), (517, 0), (491, -206)],
]  # level-map flag offsets (x, y up) from the map's centre, per theme, slots 1..10


def worldmap(w, h, zoom):
    """The level map: a sea with four lands (meadow, desert, rock, snow) round the flags,
    a clearing under each flag and a path from flag to flag. The flags' places stand `zoom`
    times further apart than the table's units, as the game shows them (its flags keep their
    size); the lands grow with them."""
    c = Canvas(w, h, 2)
    sea = c.rrect((0, 0, w, h), 0)
    c.gradient(sea, (60, 126, 180), (40, 96, 150))
    rng = random.Random(9)
    for _ in range(60):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        c.paint(c.line([(x, y), (x + 14, y - 3), (x + 28, y)], 1.4), (140, 200, 230), 120)
    lands = ((92, 170, 82), (222, 196, 120), (150, 146, 140), (230, 236, 246))
    for t, (pts, rgb) in enumerate(zip(FLAG_OFFSETS, lands), 1):
        xs = [w / 2 + x * zoom + 3 for x, _ in pts]
        ys = [h / 2 - (y * zoom + 37) for _, y in pts]
        blob = art.union(*[c.circle(x, y, 84 * zoom) for x, y in zip(xs, ys)],
                         *[c.circle((xs[i] + xs[i + 1]) / 2, (ys[i] + ys[i + 1]) / 2, 76 * zoom)
                           for i in range(len(xs) - 1)])
        c.paint(art.dilate(blob, 14 * c.ss), (236, 220, 170))  # the beach
        c.lit(blob, rgb, soft=0.04, gloss=0.05, flat=True)
        for _ in range(14):  # a few trees, dunes, rocks or firs on the land
            x, y = rng.uniform(min(xs) - 40, max(xs) + 40), rng.uniform(min(ys) - 40, max(ys) + 40)
            if np.asarray(blob)[int(min(h * 2 - 1, max(0, y * 2))), int(min(w * 2 - 1, max(0, x * 2)))] < 250:
                continue
            if t == 1:
                c.part(c.circle(x, y, 12), (60, 130, 60), line=1.0, soft=0.4)
            elif t == 2:
                c.lit(c.polygon(ellipse_pts(x, y, 20, 7)), shade(rgb, 0.9), soft=0.4)
            elif t == 3:
                c.part(c.polygon(reg(x, y, 11, 6, 0.3, 0.8)), (120, 116, 112), line=1.0, soft=0.3)
            else:
                c.part(c.polygon([(x - 9, y + 8), (x, y - 14), (x + 9, y + 8)]), (70, 120, 110), line=1.0, soft=0.3)
        path = list(zip(xs, ys))
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            n = int(math.hypot(x1 - x0, y1 - y0) / 16)
            for k in range(1, n):
                x, y = x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n
                c.paint(c.circle(x, y, 3), (120, 90, 60), 200)
        for x, y in path:  # a clearing under each flag
            c.lit(c.polygon(ellipse_pts(x, y + 36, 34, 14)), shade(rgb, 0.85), soft=0.3, gloss=0.1)
    return c.image()


def frame_band(w, h, rgb, side):
    c = Canvas(w, h, 2)
    m = c.rrect((0, 0, w, h), 0)
    c.gradient(m, shade(rgb, 1.15) if side == "top" else shade(rgb, 0.9), shade(rgb, 0.85) if side == "top" else shade(rgb, 1.1))
    y = h - 7 if side == "top" else 2
    c.paint(c.rrect((0, y, w, y + 5), 0), GOLD)
    for x in range(20, w, 60):
        c.lit(c.circle(x, h / 2 + (-3 if side == "top" else 3), 4), shade(rgb, 1.5), soft=0.5, gloss=0.8)
    return c.image()


def flag(w, h, state):
    """A level's flag: green done, gold open, grey locked. The pole stands at the left edge,
    clear of the label the game writes under the banner (from 16 pixels in)."""
    c = Canvas(w, h)
    rgb = {1: (80, 190, 80), 2: (236, 176, 40), 3: (140, 140, 140)}[state]
    c.shadow((w * 0.0, h * 0.86, w * 0.32, h * 0.98), alpha=100, blur=2)
    c.part(c.rrect((w * 0.05, h * 0.05, w * 0.13, h * 0.97), 2), (110, 80, 50), soft=0.3)
    c.part(c.polygon([(w * 0.13, h * 0.09), (w * 0.55, h * 0.14), (w * 0.95, h * 0.22), (w * 0.55, h * 0.32),
                      (w * 0.13, h * 0.46)]), rgb, soft=0.25, gloss=0.4)
    c.part(c.circle(w * 0.09, h * 0.05, 4), GOLD, line=0.9, gloss=0.9)
    c.outline(1.4)
    return c.image()


def emblem(w, h, state, kind):
    c = Canvas(w, h)
    rgb = {1: (80, 190, 80), 2: (236, 176, 40), 3: (140, 140, 140)}[state]
    cx, cy, r = w / 2, h / 2, w * 0.42
    if kind == "putong":
        m = c.polygon([(cx - r, cy - r * 0.8), (cx + r, cy - r * 0.8), (cx + r * 0.9, cy + r * 0.2), (cx, cy + r), (cx - r * 0.9, cy + r * 0.2)])
    elif kind == "tuji":
        m = c.polygon([(cx - r, cy + r * 0.6), (cx, cy - r), (cx + r, cy + r * 0.6), (cx, cy + r * 0.2)])
    else:
        m = c.polygon(star_pts(cx, cy, r, 0.45))
    c.part(m, shade(rgb, 1.15), line=1.0, soft=0.3, gloss=0.8)
    return c.image()


def flagbase(w, h):
    c = Canvas(w, h)
    c.glow(c.polygon(ellipse_pts(w / 2, h / 2, w * 0.42, h * 0.36)), (255, 230, 110), 2, 200)
    c.part(c.polygon(ellipse_pts(w / 2, h / 2, w * 0.4, h * 0.32)), (250, 220, 100), line=1.2, soft=0.3, gloss=0.5)
    return c.image()


def star(w, h, on):
    c = Canvas(w, h)
    m = c.polygon(star_pts(w / 2, h * 0.53, w * 0.47, 0.45))
    if on:
        c.glow(m, (255, 220, 100), w * 0.04, 150)
    c.part(m, (250, 206, 50) if on else (100, 100, 104), line=1.2, soft=0.3, gloss=0.8 if on else 0.2)
    return c.image()


def region(w, h, rgb, t):
    c = Canvas(w, h, 2)
    m = c.rrect((3, 3, w - 4, h - 4), 40)
    c.paint(m, rgb, 60)
    c.paint(art.subtract(m, c.rrect((9, 9, w - 10, h - 10), 34)), rgb, 230)
    # in the top-left corner, clear of the hint bubble over the theme's first flag
    c.text("Theme %d" % t, (12, 12, 190, 56), (255, 255, 255))
    return c.image()


# ---------------------------------------------------------------- achievements

def _pictogram(c, k, cx, cy, r):
    """A small picture for achievement k: what it is about, without numbers."""
    white, dark = (255, 252, 240), (60, 44, 40)
    tower_pts = [(-0.45, 0.9), (-0.45, -0.35), (-0.6, -0.35), (-0.6, -0.8), (-0.3, -0.8), (-0.3, -0.55), (-0.1, -0.55),
                 (-0.1, -0.8), (0.1, -0.8), (0.1, -0.55), (0.3, -0.55), (0.3, -0.8), (0.6, -0.8), (0.6, -0.35),
                 (0.45, -0.35), (0.45, 0.9)]

    def P(pts, s=1.0, dx=0.0, dy=0.0):
        return c.polygon([(cx + (x * s + dx) * r, cy + (y * s + dy) * r) for x, y in pts])

    def stars(n):
        for i in range(n):
            x = cx + (i - (n - 1) / 2) * r * 0.55
            c.part(c.polygon(star_pts(x, cy + r * 0.75, r * 0.28, 0.45)), GOLD, line=0.8, gloss=0.9)
    sword = [(-0.08, 0.55), (-0.08, -0.9), (0, -1.05), (0.08, -0.9), (0.08, 0.55)]
    kind = ["coin", "hammer", "flag", "crown", "shield", "broken", "flask", "sword",
            "tower", "bag", "coins", "hammers", "castle", "swords", "skull", "tower1",
            "tower2", "tower3", "chest", "towers", "snow", "laurel", "stars", "crowns"][k - 1]
    if kind in ("coin", "coins"):
        for i, (dx, dy) in enumerate(((0, 0),) if kind == "coin" else ((-0.35, 0.2), (0.35, 0.2), (0, -0.25))):
            c.part(c.circle(cx + dx * r, cy + dy * r, r * (0.62 if kind == "coin" else 0.45)), (246, 196, 60), line=1.0, gloss=0.8)
    elif kind in ("hammer", "hammers"):
        for s in ((0,) if kind == "hammer" else (-0.3, 0.3)):
            c.part(c.line([(cx + (s - 0.4) * r, cy + 0.7 * r), (cx + (s + 0.3) * r, cy - 0.3 * r)], r * 0.18), (150, 104, 60), line=0.9)
            c.part(P([(-0.2, -0.35), (0.5, -0.85), (0.75, -0.5), (0.05, 0.0)], 1.0, s), (170, 174, 186), line=0.9, gloss=0.6)
    elif kind == "flag":
        c.part(c.line([(cx - 0.45 * r, cy + 0.85 * r), (cx - 0.45 * r, cy - 0.85 * r)], r * 0.14), (120, 86, 56), line=0.9)
        c.part(P([(-0.4, -0.85), (0.7, -0.55), (-0.4, -0.15)]), (220, 60, 50), line=0.9)
    elif kind in ("crown", "crowns"):
        c.part(P([(-0.75, 0.5), (-0.75, -0.4), (-0.35, 0.0), (0, -0.65), (0.35, 0.0), (0.75, -0.4), (0.75, 0.5)]), GOLD, line=1.0, gloss=0.9)
        if kind == "crowns":
            stars(3)
    elif kind in ("shield", "broken"):
        m = P([(-0.7, -0.75), (0.7, -0.75), (0.6, 0.25), (0, 0.9), (-0.6, 0.25)])
        c.part(m, (70, 120, 210) if kind == "shield" else (140, 130, 130), line=1.0, gloss=0.6)
        if kind == "broken":
            c.paint(c.line([(cx, cy - 0.75 * r), (cx - 0.15 * r, cy - 0.1 * r), (cx + 0.12 * r, cy + 0.2 * r), (cx, cy + 0.85 * r)], r * 0.1), dark)
        else:
            c.part(c.polygon(star_pts(cx, cy - 0.05 * r, r * 0.35, 0.45)), white, line=0.7)
    elif kind == "flask":
        c.part(art.union(c.circle(cx, cy + 0.25 * r, 0.6 * r), c.rrect((cx - 0.2 * r, cy - 0.85 * r, cx + 0.2 * r, cy - 0.2 * r), 2)),
               (200, 60, 50), line=1.0, gloss=0.8)
    elif kind in ("sword", "swords"):
        for a in ((0.0,) if kind == "sword" else (-0.6, 0.6)):
            pts = [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in sword]
            c.part(P(pts), (210, 214, 226), line=0.9, gloss=0.8)
            c.part(P([(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a))
                      for x, y in ((-0.35, 0.5), (0.35, 0.5), (0.35, 0.62), (-0.35, 0.62))]), (150, 104, 60), line=0.8)
    elif kind in ("tower", "tower1", "tower2", "tower3", "towers"):
        if kind == "towers":
            for dx in (-0.5, 0.5, 0):
                c.part(P(tower_pts, 0.6, dx, 0.25 if dx else 0.0), (170, 160, 150), line=0.9, soft=0.3)
        else:
            c.part(P(tower_pts, 0.95, 0, -0.05), (176, 166, 156), line=1.0, soft=0.3)
            stars({"tower": 0, "tower1": 1, "tower2": 2, "tower3": 3}[kind])
    elif kind == "bag":
        c.part(art.union(c.circle(cx, cy + 0.2 * r, 0.65 * r), c.polygon([(cx - 0.3 * r, cy - 0.5 * r), (cx + 0.3 * r, cy - 0.5 * r), (cx, cy - 0.1 * r)])),
               (180, 130, 80), line=1.0, soft=0.3)
        c.part(c.polygon(star_pts(cx, cy + 0.25 * r, r * 0.3, 0.45)), GOLD, line=0.7)
    elif kind == "castle":
        c.part(P(tower_pts, 0.95), (200, 190, 176), line=1.0, soft=0.25)
        c.part(c.rrect((cx - 0.18 * r, cy + 0.35 * r, cx + 0.18 * r, cy + 0.85 * r), 2), (90, 60, 40), line=0.6)
    elif kind == "skull":
        c.part(art.union(c.circle(cx, cy - 0.15 * r, 0.6 * r), c.rrect((cx - 0.35 * r, cy + 0.2 * r, cx + 0.35 * r, cy + 0.7 * r), 3)),
               white, line=1.0, soft=0.3)
        for s in (-1, 1):
            c.paint(c.circle(cx + s * 0.25 * r, cy - 0.15 * r, 0.16 * r), dark)
    elif kind == "chest":
        c.part(c.rrect((cx - 0.75 * r, cy - 0.2 * r, cx + 0.75 * r, cy + 0.7 * r), 3), (160, 110, 60), line=1.0, soft=0.3)
        c.part(c.rrect((cx - 0.75 * r, cy - 0.65 * r, cx + 0.75 * r, cy - 0.15 * r), 6), (180, 126, 70), line=1.0, soft=0.3)
        c.part(c.rrect((cx - 0.12 * r, cy - 0.3 * r, cx + 0.12 * r, cy + 0.05 * r), 1), GOLD, line=0.7)
    elif kind == "snow":
        for j in range(3):
            a = j * math.pi / 3
            c.part(c.line([(cx - math.cos(a) * 0.8 * r, cy - math.sin(a) * 0.8 * r), (cx + math.cos(a) * 0.8 * r, cy + math.sin(a) * 0.8 * r)],
                          r * 0.14), (220, 240, 255), line=0.8)
    elif kind == "laurel":
        for s in (-1, 1):
            for j in range(5):
                a = math.pi / 2 + s * (0.5 + j * 0.42)
                c.part(c.polygon(ellipse_pts(cx + math.cos(a) * 0.62 * r, cy + math.sin(a) * 0.62 * r, 0.2 * r, 0.1 * r, a + math.pi / 2)),
                       (90, 160, 70), line=0.7)
        c.part(c.polygon(star_pts(cx, cy, r * 0.35, 0.45)), GOLD, line=0.7)
    else:  # three stars
        for i, (dx, dy) in enumerate(((-0.5, 0.2), (0.5, 0.2), (0, -0.3))):
            c.part(c.polygon(star_pts(cx + dx * r, cy + dy * r, r * 0.42, 0.45)), GOLD, line=0.9, gloss=0.9)


def medal(w, h, k):
    c = Canvas(w, h)
    rgb = art.hsv((k * 0.13) % 1, 0.55, 0.85)
    c.part(c.circle(w / 2, h / 2, w * 0.46), shade(rgb, 0.9), line=1.4, soft=0.15, gloss=0.4)
    c.paint(c.circle(w / 2, h / 2, w * 0.36), shade(rgb, 0.6))
    _pictogram(c, k, w / 2, h / 2, w * 0.3)
    return c.image()


def badge(w, h, k, text):
    img = panel(w, h, (90, 65, 45), None)
    img.alpha_composite(medal(h - 10, h - 10, k), (5, 5))
    c = Canvas(w, h)
    c.text(text, (h, 4, w - 6, h - 4), (250, 240, 220))
    img.alpha_composite(c.image())
    return img


def iconframe(w, h, reached):
    c = Canvas(w, h)
    rgb = (210, 168, 60) if reached else (96, 96, 100)
    c.part(c.rrect((2, 2, w - 3, h - 3), 14), rgb, line=1.4, soft=0.08, gloss=0.5)
    c.paint(c.rrect((8, 8, w - 9, h - 9), 10), shade(rgb, 0.45))
    if not reached:
        c.text("?", (0, 0, w, h), (170, 170, 176))
    return c.image()


# ---------------------------------------------------------------- workshop and shop

def ribbon(w, h, text, rgb):
    c = Canvas(w, h)
    for s in (-1, 1):
        x0 = 0 if s < 0 else w
        c.part(c.polygon([(x0, h * 0.22), (x0 - s * w * 0.14, h * 0.22), (x0 - s * w * 0.14, h * 0.92), (x0, h * 0.92),
                          (x0 - s * w * 0.05, h * 0.57)]), shade(rgb, 0.6), soft=0.2)
    c.part(c.rrect((w * 0.07, 2, w * 0.93, h * 0.8), 6), rgb, soft=0.12, gloss=0.4)
    c.text(text, (w * 0.1, 2, w * 0.9, h * 0.8), (255, 255, 255), stroke=0.1, stroke_rgb=shade(rgb, 0.3))
    return c.image()


def banner(w, h, text, rgb):
    return ribbon(w, h, text, rgb)


def ornament(w, h, right):
    c = Canvas(w, h)
    c.part(c.rrect((w * 0.3, 2, w * 0.7, h - 3), 12), (160, 118, 64), line=1.4, soft=0.15)
    for k in range(4):
        y = h * (0.15 + 0.23 * k)
        c.part(c.polygon(reg(w / 2, y, w * 0.32, 4, 0)), GOLD, line=1.0, soft=0.3, gloss=0.8)
    img = c.image()
    return img.transpose(Image.FLIP_LEFT_RIGHT) if right else img


def dot(w, h, rgb):
    c = Canvas(w, h)
    c.part(c.circle(w / 2, h / 2, w * 0.38), rgb, line=1.1, soft=0.4, gloss=0.8)
    return c.image()


def page(w, h, title, lines=()):
    """A workshop page; the stock page tells in `lines` where materials come from, in the
    space above the row of materials the game lays at 117 below the middle."""
    img = panel(w, h, (120, 95, 70), title)
    if lines:
        c = Canvas(w, h)
        for k, t in enumerate(lines):
            c.text(t, (40, 90 + k * 44, w - 40, 128 + k * 44), (240, 230, 210), max_size=30)
        img.alpha_composite(c.image())
    return img


def plate(w, h):
    c = Canvas(w, h)
    c.part(c.polygon(ellipse_pts(w / 2, h * 0.75, w * 0.45, h * 0.2)), (70, 58, 46), line=1.4, soft=0.2)
    c.paint(c.ring(w / 2, h / 2, w * 0.44, 4), (206, 176, 110))
    return c.image()


def lockplate(w, h):
    img = pill(w, h, (70, 24, 24))
    c = Canvas(w, h)
    c.text("Locked", (4, 2, w - 4, h - 2), (255, 170, 160))
    img.alpha_composite(c.image())
    return img


# ---------------------------------------------------------------- battle display

def titleframe(w, h, label_text):
    """The counters' frame. The buttons sit over its right part (from x 616 on) and the
    field's top row under its lower rows on wide screens: only the counters' part, the top
    50 rows of x 0 .. 600, is drawn."""
    c = Canvas(w, h)
    body = c.rrect((1, 1, 600, 49), 16)
    c.part(body, (92, 70, 52), line=1.4, soft=0.06, gloss=0.4)
    c.gradient(art.intersect(body, c.rrect((5, 5, 596, 45), 13)), (64, 48, 36), (44, 32, 24), alpha=230)
    # wells under the counters: gold (or units) centred 45 from the left, the wave at 227
    # and the number of waves at 330, a slash between them
    for x0, x1 in ((6, 100), (180, 380)):
        c.paint(c.rrect((x0, 8, x1, 42), 10), (22, 16, 12), 235)
    c.text("/", (262, 8, 295, 42), GOLD)
    c.text(label_text, (104, 8, 176, 42), GOLD)
    c.text("Wave", (392, 8, 500, 42), GOLD)
    c.part(c.polygon(star_pts(560, 25, 15, 0.45)), GOLD, line=1.0, soft=0.3, gloss=0.9)
    return c.image()


def pill(w, h, rgb):
    c = Canvas(w, h)
    c.part(c.rrect((1, 1, w - 2, h - 2), h / 2 - 1), rgb, line=1.2, soft=0.2, gloss=0.4)
    return c.image()


def tag(w, h, text, rgb):
    img = pill(w, h, rgb)
    c = Canvas(w, h)
    c.text(text, (3, 1, w - 3, h - 1), (255, 255, 255))
    img.alpha_composite(c.image())
    return img


def cross(w, h, rgb):
    """The refusal mark."""
    c = Canvas(w, h)
    m = art.union(c.line([(10, 10), (w - 10, h - 10)], 9), c.line([(w - 10, 10), (10, h - 10)], 9))
    c.part(m, rgb, line=1.4, soft=0.3, gloss=0.6)
    return c.image()


def target(w, h, k):
    """The priority mark, two frames."""
    c = Canvas(w, h)
    r = w * (0.42 if k == 1 else 0.37)
    ring = c.ring(w / 2, h / 2, r, 4)
    ticks = art.union(*[c.line([(w / 2 + math.cos(a) * r * 0.55, h / 2 + math.sin(a) * r * 0.55),
                                (w / 2 + math.cos(a) * r * 1.08, h / 2 + math.sin(a) * r * 1.08)], 4)
                        for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)])
    c.part(art.union(ring, ticks), (250, 70, 60), line=1.2, soft=0.3, gloss=0.6)
    return c.image()


def spotmark(w, h, k):
    """The build-spot marker, two frames of a breathing frame."""
    c = Canvas(w, h)
    a = 230 if k == 1 else 140
    inset = 4 if k == 1 else 8
    box = c.rrect((inset, inset, w - inset - 1, h - inset - 1), 12)
    c.glow(art.subtract(box, c.rrect((inset + 5, inset + 5, w - inset - 6, h - inset - 6), 8)), (255, 250, 150), 1.5, a)
    c.paint(art.subtract(box, c.rrect((inset + 4, inset + 4, w - inset - 5, h - inset - 5), 9)), (255, 250, 170), a)
    plus = art.union(c.line([(w / 2, h * 0.32), (w / 2, h * 0.68)], 6), c.line([(w * 0.32, h / 2), (w * 0.68, h / 2)], 6))
    c.paint(plus, (255, 250, 170), a)
    return c.image()


def rangecircle(w, h):
    c = Canvas(w, h)
    c.paint(c.circle(w / 2, h / 2, w / 2 - 1), (20, 20, 30), 60)
    c.paint(c.ring(w / 2, h / 2, w / 2 - 1, 3), (255, 255, 255), 170)
    return c.image()


def roundbutton(w, h, text, rgb):
    c = Canvas(w, h)
    c.part(c.circle(w / 2, h / 2, w * 0.45), rgb, line=1.4, soft=0.2, gloss=0.5)
    c.text(text, (10, 12, w - 10, h * 0.62), (255, 255, 255), stroke=0.1, stroke_rgb=shade(rgb, 0.3))
    return c.image()


def clock(w, h):
    c = Canvas(w, h)
    c.part(c.circle(w / 2, h / 2, w * 0.44), (240, 236, 226), line=1.6, soft=0.2, gloss=0.6)
    c.paint(c.ring(w / 2, h / 2, w * 0.44, 3.5), (200, 60, 50))
    for k in range(12):
        a = TAU * k / 12
        c.paint(c.circle(w / 2 + math.cos(a) * w * 0.33, h / 2 + math.sin(a) * w * 0.33, 1.2), (60, 50, 50))
    c.paint(c.line([(w / 2, h / 2), (w / 2, h * 0.22)], 3), (50, 44, 44))
    c.paint(c.line([(w / 2, h / 2), (w * 0.72, h / 2)], 2.4), (200, 50, 40))
    return c.image()


def halfpanel(w, h):
    """The left half of the briefing box (the game mirrors it for the right half): rounded
    on the left, open on the right."""
    c = Canvas(w, h)
    m = c.rrect((2, 2, w + 60, h - 3), 40)
    c.part(m, (190, 150, 80), line=1.6, soft=0.02, gloss=0.5)
    inner = c.rrect((12, 12, w + 60, h - 13), 32)
    c.gradient(inner, (60, 48, 40), (36, 28, 24))
    return c.image()


def endframe(w, h):
    """The result panel with the stars' plate; the score rows are pictures of their own
    (endrow), which the guided first play's closing images do without."""
    img = panel(w, h, (84, 62, 46), None)
    c = Canvas(w, h)
    c.paint(c.rrect((w / 2 - 190, 250, w / 2 + 190, 345), 20), (40, 30, 22), 240)
    img.alpha_composite(c.image())
    return img


def endrow(w, h, text):
    """A score row of the result panel: its name, and the plate the number stands on. The
    game centres the number 86 right of the row's middle: the plate and the name leave room
    for the widest score (ten digits of 30)."""
    c = Canvas(w, h)
    c.paint(c.rrect((134, 0, w, h), 10), (30, 22, 16), 240)
    c.text(text, (0, 0, 128, h), GOLD)
    return c.image()


# ---------------------------------------------------------------- guide

def glow(w, h, rgb):
    c = Canvas(w, h, 2)
    for k in range(10, 0, -1):
        c.paint(c.circle(w / 2, h / 2, w / 2 * k / 10), rgb, int(22 * (11 - k)))
    for k in range(8):  # rays, so the turning shows
        a = k * math.pi / 4
        c.paint(c.line([(w / 2, h / 2), (w / 2 + w * 0.48 * math.cos(a), h / 2 + h * 0.48 * math.sin(a))], 3), rgb, 150)
    return c.image()


def hand(w, h):
    """The guide's pointing hand (its anchor, top left, is the fingertip)."""
    c = Canvas(w, h)
    skin = (255, 222, 190)
    finger = c.line([(6, 6), (26, 34)], 11)
    palm = c.polygon(ellipse_pts(38, 52, 22, 28, 0.55))
    c.part(art.union(finger, palm), skin, line=1.4, soft=0.25, gloss=0.3)
    for k in range(3):
        c.part(c.line([(30 + k * 9, 40 + k * 4), (44 + k * 8, 30 + k * 6)], 8), shade(skin, 0.95), line=1.0, soft=0.4)
    c.part(c.rrect((34, 72, 62, 88), 4), (70, 110, 190), line=1.2, soft=0.3)
    c.outline(1.4)
    return c.image()


def girl(w, h):
    """The guide: a young commander with a cap and a scarf."""
    c = Canvas(w, h)
    skin, hair, coat = (255, 224, 196), (120, 64, 40), (60, 100, 180)
    c.part(c.polygon([(w * 0.12, h), (w * 0.22, h * 0.58), (w * 0.5, h * 0.52), (w * 0.78, h * 0.58), (w * 0.88, h)]), coat,
           soft=0.15, gloss=0.3)
    for s in (-1, 1):
        c.part(c.rrect((w * 0.5 + s * w * 0.06 - 6, h * 0.62, w * 0.5 + s * w * 0.06 + 6, h), 3), GOLD, line=0.8)
    c.part(c.polygon([(w * 0.32, h * 0.55), (w * 0.68, h * 0.55), (w * 0.62, h * 0.66), (w * 0.38, h * 0.66)]), (220, 60, 50),
           soft=0.3)
    c.part(c.rrect((w * 0.44, h * 0.46, w * 0.56, h * 0.57), 6), skin)
    c.part(c.polygon(ellipse_pts(w * 0.5, h * 0.33, w * 0.24, h * 0.17)), hair, soft=0.2)
    c.part(c.polygon(ellipse_pts(w * 0.5, h * 0.35, w * 0.2, h * 0.15)), skin, soft=0.3, gloss=0.2)
    c.part(c.polygon([(w * 0.28, h * 0.3), (w * 0.5, h * 0.2), (w * 0.72, h * 0.3), (w * 0.74, h * 0.22), (w * 0.5, h * 0.1),
                      (w * 0.26, h * 0.22)]), hair, soft=0.2)
    c.part(c.polygon([(w * 0.24, h * 0.22), (w * 0.5, h * 0.07), (w * 0.78, h * 0.22), (w * 0.82, h * 0.26), (w * 0.18, h * 0.26)]),
           (50, 80, 150), soft=0.2, gloss=0.4)
    c.part(c.polygon(star_pts(w * 0.5, h * 0.17, w * 0.05, 0.45)), GOLD, line=0.8, gloss=0.9)
    for s in (-1, 1):
        x = w * (0.5 + s * 0.085)
        c.part(c.polygon(ellipse_pts(x, h * 0.35, w * 0.04, h * 0.035)), (255, 255, 255), line=0.9)
        c.paint(c.polygon(ellipse_pts(x, h * 0.355, w * 0.022, h * 0.024)), (70, 50, 40))
        c.paint(c.polygon(ellipse_pts(x + s * w * 0.07, h * 0.41, w * 0.03, h * 0.015)), (250, 150, 150), 150)
    c.paint(c.line([(w * 0.45, h * 0.43), (w * 0.5, h * 0.445), (w * 0.55, h * 0.43)], 2.2), (170, 60, 60))
    c.outline(1.8)
    return c.image()


def bubble(w, h):
    c = Canvas(w, h)
    m = art.union(c.rrect((3, 3, w - 4, h * 0.8), 20), c.polygon([(w * 0.44, h * 0.78), (w * 0.56, h * 0.78), (w * 0.5, h - 3)]))
    c.part(m, (255, 250, 232), line=1.6, soft=0.05, gloss=0.3)
    return c.image()


PAINTERS = {}
for _module in (sprites, tiles, globals()):
    _names = _module if isinstance(_module, dict) else vars(_module)
    for _name, _fn in list(_names.items()):
        if callable(_fn) and not _name.startswith("_") and not isinstance(_fn, type) and _name not in (
                "Canvas", "mix", "shade", "ellipse_pts", "reg", "star_pts", "Image", "ImageFilter"):
            PAINTERS.setdefault(_name, _fn)
