# Theme grounds: the map tiles (ground, road by its connections, build spot, the ground
# under a destructible obstacle), the backgrounds beyond the field and the theme frames.
# Tiles are drawn with a border of their neighbours' ground and cut out, and their
# textures repeat every cell, so that any two tiles meet without a seam.
import math
import random

import numpy as np
from PIL import Image, ImageFilter

import art
from art import Canvas, shade
from sprites import ellipse_pts
import sprites

CELL = 80
BORDER = 20  # drawn around a tile so that blurs and shadows see the neighbours
TSS = 3      # tiles are textures: three times is enough

THEMES = {
    # ground, second ground colour, road, road edge, build spot slab, detail kind
    1: ((94, 156, 66), (74, 134, 54), (204, 172, 116), (140, 108, 66), (176, 168, 150), "grass"),
    2: ((220, 188, 128), (200, 164, 106), (166, 124, 84), (118, 84, 54), (206, 164, 112), "sand"),
    3: ((124, 116, 110), (100, 94, 92), (80, 72, 70), (46, 40, 42), (146, 150, 160), "rock"),
    4: ((234, 240, 248), (206, 220, 238), (160, 176, 204), (112, 128, 160), (190, 208, 232), "snow"),
    5: ((128, 178, 92), (108, 160, 76), (218, 190, 130), (156, 126, 80), (182, 172, 152), "grass"),
}
N, E, S, W = 1, 2, 4, 8


def _ground(theme, size, seed=0):
    """Raw ground texture of `size` raw pixels whose pattern repeats every cell."""
    g, g2, _, _, _, kind = THEMES[theme]
    p = CELL * TSS
    base = art.periodic_noise(size, size, 100 + theme, ((1, 1.0), (2, 0.7), (4, 0.4)), (p, p))
    fine = art.periodic_noise(size, size, 200 + theme, ((8, 1.0), (16, 0.6), (32, 0.4)), (p, p))
    t = np.clip(0.5 + 0.55 * base, 0, 1)[..., None]
    col = np.array(g, np.float32) * (1 - t) + np.array(g2, np.float32) * t
    amount = {"grass": 0.07, "sand": 0.05, "rock": 0.09, "snow": 0.03}[kind]
    col = col * (1 + amount * fine[..., None])
    if kind == "sand":  # wind ripples
        y, x = np.mgrid[0:size, 0:size].astype(np.float32)
        rip = np.sin(2 * math.pi * (3 * x / p + 5 * y / p) + 2 * base)
        col = col * (1 + 0.035 * rip[..., None])
    return Image.fromarray(np.dstack([np.clip(col, 0, 255), np.full((size, size), 255, np.float32)])
                           .astype(np.uint8), "RGBA")


def _canvas(theme):
    c = Canvas(CELL + 2 * BORDER, CELL + 2 * BORDER, TSS)
    c.img = _ground(theme, c.img.size[0])
    return c


def _cut(c):
    return c.image().crop((BORDER, BORDER, BORDER + CELL, BORDER + CELL))


def _details(c, theme, seed, inside=(8, 72), count=None):
    """Small things on the ground, kept inside the cell so tiles stay seamless."""
    g, g2, _, _, _, kind = THEMES[theme]
    rng = random.Random(seed * 31 + theme)
    lo, hi = inside
    o = BORDER
    n = count if count is not None else {"grass": 9, "sand": 4, "rock": 5, "snow": 6}[kind]
    for _ in range(n):
        x, y = o + rng.uniform(lo, hi), o + rng.uniform(lo, hi)
        if kind == "grass":
            dark, light = shade(g, 0.72), shade(g, 1.25)
            for k, dx in enumerate((-2.2, 0, 2.2)):
                tip = (x + dx * 1.6 + rng.uniform(-1, 1), y - rng.uniform(4, 7))
                c.paint(c.line([(x + dx * 0.6, y), tip], 1.1), light if k == 1 else dark)
        elif kind == "sand":
            r = rng.uniform(1.5, 3)
            c.paint(c.circle(x + 0.6, y + 0.8, r), shade(g, 0.78), 160)
            c.lit(c.circle(x, y, r), shade(g, 0.92), soft=0.4, gloss=0.1)
        elif kind == "rock":
            if rng.random() < 0.5:
                pts = [(x, y)]
                for _ in range(3):
                    pts.append((pts[-1][0] + rng.uniform(-7, 7), pts[-1][1] + rng.uniform(-5, 5)))
                pts = [(min(o + hi, max(o + lo, px)), min(o + hi, max(o + lo, py))) for px, py in pts]
                c.paint(c.line(pts, 0.9), shade(g, 0.62), 200)
            else:
                r = rng.uniform(2, 4)
                c.paint(c.circle(x + 1, y + 1.2, r), shade(g, 0.6), 150)
                c.lit(c.circle(x, y, r), shade(g, 1.05), soft=0.35, gloss=0.15)
        else:  # snow: sparkles and soft blue dips
            if rng.random() < 0.6:
                c.paint(c.circle(x, y, rng.uniform(0.6, 1.1)), (255, 255, 255))
            else:
                c.paint(c.ellipse((x - 6, y - 2, x + 6, y + 2)).filter(ImageFilter.GaussianBlur(4)),
                        shade(g2, 0.92), 150)
    if kind == "grass" and seed % 3 == 2:  # a few flowers
        for _ in range(3):
            x, y = o + rng.uniform(lo, hi), o + rng.uniform(lo, hi)
            col = rng.choice([(250, 240, 120), (250, 250, 250), (240, 150, 170)])
            for k in range(5):
                a = 2 * math.pi * k / 5
                c.paint(c.circle(x + 1.6 * math.cos(a), y + 1.6 * math.sin(a), 1.1), col)
            c.paint(c.circle(x, y, 0.9), (240, 180, 60))


def ground_tile(theme, variant):
    c = _canvas(theme)
    _details(c, theme, variant + 1)
    return _cut(c)


def _slab(c, theme, cracked):
    """A build spot: a raised slab that reads as a place for a tower."""
    _, _, _, _, slab, kind = THEMES[theme]
    o = BORDER
    c.paint(c.rrect((o + 7, o + 9, o + 75, o + 77), 12).filter(ImageFilter.GaussianBlur(2.5 * TSS)),
            (0, 0, 0), 90)
    outer = c.rrect((o + 6, o + 6, o + 74, o + 74), 11)
    c.paint(art.dilate(outer, 1.6 * TSS), shade(slab, 0.42))
    c.lit(outer, slab, soft=0.12, gloss=0.12)
    inner = c.rrect((o + 16, o + 16, o + 64, o + 64), 7)
    c.lit(inner, shade(slab, 0.90), soft=0.08, gloss=0.05, flat=True)
    c.paint(art.subtract(art.dilate(inner, 1.2 * TSS), inner), shade(slab, 0.62), 200)
    for x, y in ((13, 13), (67, 13), (13, 67), (67, 67)):  # rivets
        c.lit(c.circle(o + x, o + y, 2.4), shade(slab, 1.1), soft=0.4, gloss=0.4)
    if cracked:  # rubble left by what stood here: still a place to build
        rng = random.Random(theme * 7 + 3)
        for _ in range(2):
            x, y = o + rng.uniform(24, 56), o + rng.uniform(24, 56)
            pts = [(x, y)]
            for _ in range(4):
                pts.append((pts[-1][0] + rng.uniform(-8, 8), pts[-1][1] + rng.uniform(-8, 8)))
            pts = [(min(o + 62, max(o + 18, px)), min(o + 62, max(o + 18, py))) for px, py in pts]
            c.paint(c.line(pts, 1.1), shade(slab, 0.5), 220)
        for _ in range(7):
            x, y = o + rng.uniform(18, 62), o + rng.uniform(18, 62)
            r = rng.uniform(1.6, 3.2)
            c.paint(c.circle(x + 0.8, y + 1, r), (0, 0, 0), 80)
            c.lit(c.circle(x, y, r), shade(slab, rng.uniform(0.75, 0.95)), soft=0.4, gloss=0.15)


def pad_tile(theme):
    c = _canvas(theme)
    _details(c, theme, 5, inside=(2, 78), count=3)
    _slab(c, theme, False)
    return _cut(c)


def obstacle_tile(theme):
    c = _canvas(theme)
    _slab(c, theme, True)
    return _cut(c)


def road_tile(theme, mask):
    g, _, road, edge, _, kind = THEMES[theme]
    c = _canvas(theme)
    o, half, mid = BORDER, 27, BORDER + CELL / 2
    full = CELL + 2 * BORDER
    parts = [c.circle(mid, mid, half)]
    if mask & N:
        parts.append(c.polygon([(mid - half, 0), (mid + half, 0), (mid + half, mid), (mid - half, mid)]))
    if mask & S:
        parts.append(c.polygon([(mid - half, mid), (mid + half, mid), (mid + half, full), (mid - half, full)]))
    if mask & W:
        parts.append(c.polygon([(0, mid - half), (mid, mid - half), (mid, mid + half), (0, mid + half)]))
    if mask & E:
        parts.append(c.polygon([(mid, mid - half), (full, mid - half), (full, mid + half), (mid, mid + half)]))
    band = art.union(*parts)
    # the road's border on the ground: a trodden rim and a soft shadow
    rim = art.dilate(band, 3.0 * TSS)
    c.paint(rim.filter(ImageFilter.GaussianBlur(2.5 * TSS)), shade(g, 0.55), 120)
    c.paint(rim, edge)
    # the road itself: its own texture, a little sunken (darker along the top and left)
    size = c.img.size[0]
    p = CELL * TSS
    n = art.periodic_noise(size, size, 300 + theme, ((4, 1.0), (9, 0.6), (18, 0.4)), (p, p))
    tex = np.array(road, np.float32)[None, None, :] * (1 + 0.07 * n[..., None])
    a = np.asarray(band, np.float32) / 255.0
    blur = np.asarray(band.filter(ImageFilter.GaussianBlur(3 * TSS)), np.float32) / 255.0
    gy, gx = np.gradient(blur)
    sunk = 1 + 9.0 * (gx * -art.LIGHT[0] + gy * -art.LIGHT[1]) * -1
    tex = tex * np.clip(sunk, 0.7, 1.15)[..., None]
    layer = np.dstack([np.clip(tex, 0, 255), a * 255]).astype(np.uint8)
    c.img.alpha_composite(Image.fromarray(layer, "RGBA"))
    rng = random.Random(theme * 11 + mask)
    if kind == "rock":  # cobbles
        for y in range(0, full, 9):
            for x in range((y // 9) % 2 * 5, full, 10):
                m = art.intersect(c.rrect((x + 1, y + 1, x + 9, y + 8), 2.5), band)
                if m.getbbox():
                    c.paint(art.subtract(art.dilate(m, 0.6 * TSS), m), shade(road, 0.6), 160)
    else:  # pebbles and ruts
        for _ in range(5):
            x, y = o + rng.uniform(12, 68), o + rng.uniform(12, 68)
            m = art.intersect(c.circle(x, y, rng.uniform(1.2, 2.2)), band)
            c.paint(m, shade(road, 0.78 if kind != "snow" else 1.12), 200)
    return _cut(c)


def map_tile(theme, key):
    if key[0] == "ground":
        return ground_tile(theme, key[1])
    if key[0] == "pad":
        return pad_tile(theme)
    if key[0] == "obstacle":
        return obstacle_tile(theme)
    return road_tile(theme, key[1])


# ---------------------------------------------------------------- beyond the field

def groundtile(w, h, theme):
    """Theme 1's background tile (tiled beyond the field): its grass, a shade darker."""
    g, g2, _, _, _, _ = THEMES[theme]
    c = Canvas(w, h, TSS)
    size = (w * TSS, h * TSS)
    base = art.periodic_noise(size[0], size[1], 400 + theme, ((1, 1.0), (2, 0.7), (4, 0.4)), size)
    fine = art.periodic_noise(size[0], size[1], 500 + theme, ((6, 1.0), (12, 0.6), (24, 0.4)), size)
    t = np.clip(0.5 + 0.55 * base, 0, 1)[..., None]
    col = (np.array(shade(g, 0.82), np.float32) * (1 - t) + np.array(shade(g2, 0.82), np.float32) * t) * (1 + 0.07 * fine[..., None])
    c.img = Image.fromarray(np.dstack([np.clip(col, 0, 255), np.full(size[::-1], 255, np.float32)]).astype(np.uint8), "RGBA")
    rng = random.Random(theme)
    for _ in range(10):
        x, y = rng.uniform(8, w - 8), rng.uniform(8, h - 8)
        for dx in (-2.2, 0, 2.2):
            c.paint(c.line([(x + dx * 0.6, y), (x + dx * 1.6, y - rng.uniform(4, 7))], 1.1), shade(g, 0.62))
    return c.image()


def background(w, h, a, b, motif):
    """What shows beyond the field on wide screens: dark stony earth (themes 2, 3 and the
    guided play) or packed snow (theme 4)."""
    size = (w, h)
    n = art.periodic_noise(w, h, 600 if motif == "stones" else 700, ((2, 1.0), (4, 0.6), (7, 0.3)), size)
    t = np.clip(0.5 + 0.5 * n, 0, 1)[..., None]
    col = np.array(a, np.float32) * (1 - t) + np.array(b, np.float32) * t
    c = Canvas(w, h, 1)
    c.img = Image.fromarray(np.dstack([np.clip(col, 0, 255), np.full((h, w), 255, np.float32)]).astype(np.uint8), "RGBA")
    c2 = Canvas(w, h, 2)
    c2.img = c.img.resize((w * 2, h * 2), Image.BICUBIC)
    rng = random.Random(11)
    for _ in range(70 if motif == "stones" else 50):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if motif == "stones":
            r = rng.uniform(5, 16)
            c2.paint(c2.polygon(ellipse_pts(x + 2, y + 3, r, r * 0.7)), (0, 0, 0), 70)
            c2.lit(c2.polygon(sprites.reg(x, y, r, rng.choice((5, 6, 7)), rng.random(), 0.75)),
                   shade(b, rng.uniform(0.9, 1.25)), soft=0.35, gloss=0.15)
        else:  # soft drifts and glints of ice
            r = rng.uniform(30, 80)
            drift = c2.polygon(ellipse_pts(x, y, r, r * 0.3, rng.uniform(-0.2, 0.2))).filter(ImageFilter.GaussianBlur(12))
            c2.paint(drift, shade(b, 1.35), 110)
            for _ in range(3):
                gx, gy = x + rng.uniform(-r, r), y + rng.uniform(-r * 0.3, r * 0.3)
                c2.paint(c2.polygon(sprites.star_pts(gx, gy, 3.5, 0.3, 4)), (230, 240, 255), 200)
    return c2.image()


FRAME_LOOK = {1: "hedge", 2: "sandstone", 3: "basalt", 4: "ice"}


def themeframe(w, h, theme, side, clear=0):
    """The border beyond the field's top or bottom edge: its outer 100 pixels (the rest lies
    under the field or over it, and stays clear)."""
    c = Canvas(w, h, 2)
    band = 100
    y0, y1 = (0, band) if side == "top" else (h - band, h)
    inner_edge = y1 if side == "top" else y0
    look = FRAME_LOOK[theme]
    rng = random.Random(theme * 3 + (side == "top"))
    area = c.rrect((0, y0, w, y1), 0)
    if look == "hedge":
        c.gradient(area, (54, 100, 44), (40, 80, 36))
        for x in range(0, w + 30, 26):
            yy = y0 + (10 if side == "top" else band - 10) + rng.uniform(-4, 4)
            c.lit(c.circle(x, yy if side == "bottom" else y0 + 30 + rng.uniform(-8, 8), rng.uniform(16, 24)),
                  shade((62, 120, 52), rng.uniform(0.85, 1.15)), soft=0.35, gloss=0.1)
        rail = (inner_edge - 18, inner_edge) if side == "top" else (inner_edge, inner_edge + 18)
        c.part(c.rrect((0, rail[0], w, rail[1]), 0), (150, 104, 60), line=1.2, soft=0.3)
        for x in range(20, w, 80):
            c.part(c.rrect((x - 7, rail[0] - 6, x + 7, rail[1] + 6), 3), (130, 90, 54), line=1.0, soft=0.3)
    else:
        stone = {"sandstone": (204, 170, 112), "basalt": (82, 78, 86), "ice": (190, 214, 236)}[look]
        c.gradient(area, shade(stone, 0.8), shade(stone, 0.65))
        rows = 3
        rh = band / rows
        for k in range(rows):
            by = y0 + k * rh
            off = (k % 2) * 40
            for x in range(-80 + off, w + 80, 80):
                c.part(c.rrect((x + 2, by + 2, x + 78, by + rh - 2), 4), shade(stone, rng.uniform(0.9, 1.1)), line=1.0,
                       soft=0.12, gloss=0.25)
        if look == "ice":  # a cap of snow on the outer edge
            ys = [y0 + 14 + 6 * math.sin(x / 37) for x in range(0, w + 10, 10)] if side == "top" else \
                 [y1 - 14 - 6 * math.sin(x / 37) for x in range(0, w + 10, 10)]
            pts = [(0, y0 if side == "top" else y1)] + list(zip(range(0, w + 10, 10), ys)) + [(w, y0 if side == "top" else y1)]
            c.lit(c.polygon(pts), (246, 250, 255), soft=0.3, gloss=0.2)
        if look == "basalt":  # glowing cracks
            for _ in range(14):
                x, y = rng.uniform(0, w), rng.uniform(y0 + 10, y1 - 10)
                pts = [(x, y)]
                for _ in range(3):
                    pts.append((pts[-1][0] + rng.uniform(-14, 14), pts[-1][1] + rng.uniform(-8, 8)))
                c.glow(c.line(pts, 2), (255, 120, 40), 2, 180)
                c.paint(c.line(pts, 1.2), (255, 190, 90))
    edge = c.rrect((0, inner_edge - 4, w, inner_edge), 0) if side == "top" else c.rrect((0, inner_edge, w, inner_edge + 4), 0)
    c.paint(edge, (24, 20, 24), 200)
    return c.image()
