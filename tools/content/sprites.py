# Battle sprites: the units (creatures by silhouette, vehicles seen from above, bosses by
# size), their buttons, the towers (a shape per type, growing with the level), shots and
# effects, obstacles, the home, the start sign and the coins. Every painter takes (w, h,
# *args) and returns an RGBA image of exactly w x h; manifest.py says which is used where.
import functools
import math
import random

from PIL import Image

import art
from art import INK, Canvas, mix, shade
from manifest import SIDE_FACES_LEFT

TAU = 2 * math.pi


def ellipse_pts(cx, cy, rx, ry, rot=0.0, n=40):
    cr, sr = math.cos(rot), math.sin(rot)
    return [(cx + rx * math.cos(t) * cr - ry * math.sin(t) * sr, cy + rx * math.cos(t) * sr + ry * math.sin(t) * cr)
            for t in (TAU * k / n for k in range(n))]


def reg(cx, cy, r, n, rot=0.0, squash=1.0):
    """A regular polygon's corners (y down), squashed vertically for a 3/4 view."""
    return [(cx + r * math.cos(rot + TAU * k / n), cy - r * squash * math.sin(rot + TAU * k / n)) for k in range(n)]


def star_pts(cx, cy, r, inner, n=5, rot=math.pi / 2, squash=1.0):
    pts = []
    for k in range(2 * n):
        rr = r if k % 2 == 0 else r * inner
        a = rot + math.pi * k / n
        pts.append((cx + rr * math.cos(a), cy - rr * squash * math.sin(a)))
    return pts


def grey(img):
    """A used-up or locked look: the same picture without colour, a little darker."""
    a = img.getchannel("A")
    g = img.convert("L").point(lambda v: int(v * 0.8 + 20)).convert("RGBA")
    g.putalpha(a)
    return g


# ================================================================ units


# type -> (plan, main colour, second colour, options)
UNITS = {
    1: ("biped", (104, 176, 72), (150, 96, 60), {"ears": "pointy", "weapon": "club"}),           # goblin
    2: ("quad", (214, 140, 70), (246, 220, 180), {"ears": "pointy", "size": 0.85, "tail": "bushy"}),  # fox
    3: ("biped", (150, 120, 170), (96, 70, 60), {"ears": "round", "size": 1.12, "belly": True, "weapon": "club"}),  # ogre
    4: ("bug", (206, 60, 52), (40, 30, 36), {"legs": 3, "shell": True}),                         # beetle
    5: ("flyer", (70, 170, 176), (230, 240, 240), {}),                                          # bat
    6: ("quad", (150, 112, 72), (198, 170, 120), {"shell": True, "size": 1.0, "tail": "short"}),  # armadillo
    7: ("bug", (110, 70, 150), (230, 60, 70), {"legs": 4, "round": True}),                      # spider
    8: ("quad", (150, 156, 170), (226, 228, 236), {"ears": "pointy", "size": 0.95, "tail": "bushy"}),  # wolf
    9: ("biped", (130, 140, 160), (96, 200, 230), {"stone": True, "size": 1.15}),               # golem
    10: ("quad", (120, 176, 60), (236, 214, 90), {"spikes": True, "size": 0.95, "tail": "long"}),  # lizard
    11: ("bug", (226, 150, 50), (120, 60, 30), {"legs": 3, "scorpion": True}),                   # scorpion
    12: ("quad", (150, 110, 86), (236, 228, 210), {"tusks": True, "size": 1.2, "tail": "short", "shaggy": True}),  # mammoth
    24: ("quad", (120, 130, 140), (226, 214, 190), {"horn": True, "size": 1.25, "shell": True, "tail": "short"}),  # rhino
    13: ("car", (240, 200, 50), (60, 60, 70), {"wheels": 4}),                                    # buggy
    14: ("bike", (220, 60, 60), (60, 60, 70), {}),                                              # bike
    15: ("car", (90, 150, 80), (60, 60, 70), {"wheels": 4, "long": True, "rollbar": True}),      # jeep
    16: ("tank", (128, 138, 72), (70, 70, 60), {}),                                             # tank
    17: ("hover", (60, 190, 220), (250, 250, 255), {"slim": True}),                             # hover bike
    18: ("drone", (70, 110, 210), (220, 230, 240), {}),                                         # drone
    19: ("hover", (150, 90, 190), (40, 36, 46), {"skirt": True}),                               # hovercraft
    20: ("truck", (150, 156, 164), (70, 70, 80), {}),                                           # armoured truck
    21: ("sled", (230, 110, 50), (250, 220, 90), {}),                                           # rocket sled
    22: ("tank", (84, 90, 100), (40, 40, 46), {"heavy": True}),                                 # heavy tank
    23: ("fortress", (150, 110, 70), (110, 110, 120), {}),                                      # siege tower
    25: ("biped", (96, 170, 70), (180, 40, 50), {"ears": "pointy", "crown": True, "cape": True, "weapon": "club"}),
    26: ("bug", (60, 150, 90), (30, 40, 30), {"legs": 3, "shell": True, "horn": True}),
    27: ("quad", (210, 70, 50), (250, 190, 80), {"spikes": True, "tail": "long", "horn": True}),
    28: ("bug", (80, 50, 110), (250, 190, 60), {"legs": 4, "round": True}),
    29: ("biped", (120, 124, 136), (250, 160, 60), {"stone": True, "crown": True}),
    30: ("bug", (230, 190, 70), (140, 70, 30), {"legs": 3, "scorpion": True}),
    31: ("biped", (236, 240, 248), (110, 170, 230), {"fur": True, "ears": "round", "belly": True}),
    32: ("biped", (150, 40, 50), (250, 140, 40), {"horns": True, "cape": True, "crown": True}),
}


class Rig:
    """A unit drawn on a canvas: u is one 64th of the picture (times zoom, which grows the
    unit about the picture's bottom middle), (cx, ground) its feet."""

    def __init__(self, w, h, boss, zoom=1.0):
        self.c = Canvas(w, h)
        self.u = w / 64.0 * (0.95 if boss else 1.0) * zoom
        self.cx = w / 2
        self.ground = h - 6 * w / 64.0 * zoom
        self.boss = boss

    def P(self, x, y):
        return (self.cx + x * self.u, self.ground - y * self.u)

    def ell(self, x, y, rx, ry, rot=0.0):
        cx, cy = self.P(x, y)
        return self.c.polygon(ellipse_pts(cx, cy, rx * self.u, ry * self.u, rot))

    def cap(self, a, b, r):
        return self.c.line([self.P(*a), self.P(*b)], 2 * r * self.u)

    def poly(self, pts):
        return self.c.polygon([self.P(x, y) for x, y in pts])


def _eyes(r, xs, y, rad, look=(0, 0), colour=(255, 255, 255), pupil=INK):
    for x in xs:
        r.c.part(r.ell(x, y, rad, rad * 1.1), colour, line=0.8, soft=0.5, gloss=0.5)
        r.c.paint(r.ell(x + look[0] * rad * 0.35, y + look[1] * rad * 0.3, rad * 0.5, rad * 0.6), pupil)


def _crown(r, x, y, size):
    pts = [(-1, 0), (-1, 1.1), (-0.5, 0.55), (0, 1.3), (0.5, 0.55), (1, 1.1), (1, 0)]
    r.c.part(r.poly([(x + px * size, y + py * size) for px, py in pts]), (250, 206, 60), line=0.9, gloss=0.7)
    r.c.part(r.ell(x, y + 0.45 * size, size * 0.22, size * 0.22), (220, 50, 70), line=0.6, gloss=0.8)


def biped(r, view, p, col, col2, o):
    k = o.get("size", 1.0)
    sw = math.sin(TAU * p)
    bob = abs(math.cos(TAU * p)) * 1.1
    skin = col
    body_c = col2 if not o.get("stone") and not o.get("fur") else col
    hip, body_y, head_y = 12 * k, (20 + bob) * k, (33 + bob) * k
    head_r = 8.5 * k * (1.05 if o.get("ears") == "pointy" else 1.0)
    if o.get("cape") and view != "down":
        r.c.part(r.poly([(-9 * k, body_y + 8 * k), (9 * k, body_y + 8 * k), (12 * k + sw, 3), (-12 * k + sw, 3)]),
                 col2, soft=0.3)
    if view == "side":
        for s, dark in ((-1, 0.75), (1, 1.0)):  # far leg, then near leg
            foot = (s * sw * 5 * k, 1.5)
            r.c.part(r.cap((0, hip), foot, 3.2 * k), shade(body_c if o.get("stone") else col2, dark * 0.85))
            r.c.part(r.ell(foot[0] + 2 * k, 1.6, 3.6 * k, 2.0 * k), shade(col2, dark * 0.6))
        r.c.part(r.ell(0, body_y, 8.5 * k, 10 * k), body_c)
        if o.get("belly"):
            r.c.lit(r.ell(2.5 * k, body_y - 1 * k, 5 * k, 7 * k), shade(skin, 1.25))
        hand = (2 * k - sw * 5 * k, body_y - 7 * k)
        r.c.part(r.cap((0, body_y + 5 * k), hand, 2.6 * k), skin)
        if o.get("weapon") == "club":
            r.c.part(r.cap(hand, (hand[0] + 4 * k, hand[1] + 10 * k), 2.2 * k), (120, 80, 50))
        r.c.part(r.ell(2 * k, head_y, head_r, head_r), skin)
        if o.get("ears") == "pointy":
            r.c.part(r.poly([(-3 * k, head_y + 3 * k), (-11 * k, head_y + 8 * k), (-5 * k, head_y - 1 * k)]), skin)
        if o.get("horns"):
            r.c.part(r.poly([(0, head_y + 6 * k), (-3 * k, head_y + 14 * k), (3 * k, head_y + 7 * k)]), (230, 220, 200))
        _eyes(r, [6.5 * k], head_y + 1.5 * k, 2.3 * k, (1, 0), (255, 250, 200) if o.get("stone") else (255, 255, 255))
        r.c.paint(r.cap((8.5 * k, head_y - 3.5 * k), (5.5 * k, head_y - 4 * k), 0.6 * k), INK)
        if o.get("crown"):
            _crown(r, 2 * k, head_y + head_r - 1.5 * k, 4.5 * k)
        return
    # front (down) and back (up)
    for s in (-1, 1):
        lift = max(0.0, s * sw) * 3.5
        foot = (s * 5 * k, 1.5 + lift)
        r.c.part(r.cap((s * 4.5 * k, hip), foot, 3.4 * k), shade(body_c if o.get("stone") else col2, 0.85))
        r.c.part(r.ell(foot[0], foot[1], 3.8 * k, 2.2 * k), shade(col2, 0.6))
    for s in (-1, 1):  # arms behind the body's edge
        hand = (s * 11 * k, body_y - 6 * k - s * sw * 1.5)
        r.c.part(r.cap((s * 8 * k, body_y + 5 * k), hand, 2.7 * k), skin)
        if o.get("weapon") == "club" and s == 1:
            r.c.part(r.cap(hand, (hand[0] + 2 * k, hand[1] + 11 * k), 2.3 * k), (120, 80, 50))
    r.c.part(r.ell(0, body_y, 10 * k, 10.5 * k), body_c)
    if o.get("stone"):
        for x, y in ((-4, 3), (3, -2), (-1, -6)):
            r.c.paint(r.cap((x * k, body_y + y * k), ((x + 3) * k, body_y + (y - 1.5) * k), 0.5 * k), shade(body_c, 0.55))
        if view == "down":
            r.c.glow(r.ell(0, body_y + 1 * k, 2.5 * k, 2.5 * k), col2, 1.5)
            r.c.paint(r.ell(0, body_y + 1 * k, 2.2 * k, 2.2 * k), col2)
    if o.get("belly") and view == "down":
        r.c.lit(r.ell(0, body_y - 1.5 * k, 6.5 * k, 7 * k), shade(skin, 1.22))
    if o.get("fur"):
        for x in (-6, -2, 2, 6):
            r.c.part(r.poly([((x - 2) * k, body_y - 8 * k), ((x + 2) * k, body_y - 8 * k), (x * k, body_y - 12 * k)]),
                     skin, line=0.6)
    if o.get("ears") == "pointy":
        for s in (-1, 1):
            r.c.part(r.poly([(s * 5 * k, head_y + 2 * k), (s * 14 * k, head_y + 6 * k), (s * 6 * k, head_y - 2 * k)]), skin)
    if o.get("ears") == "round":
        for s in (-1, 1):
            r.c.part(r.ell(s * 8 * k, head_y + 4 * k, 3.2 * k, 3.2 * k), skin)
    if o.get("horns"):
        for s in (-1, 1):
            r.c.part(r.poly([(s * 3 * k, head_y + 6 * k), (s * 9 * k, head_y + 15 * k), (s * 6.5 * k, head_y + 4 * k)]),
                     (230, 220, 200))
    r.c.part(r.ell(0, head_y, head_r, head_r * 0.95), skin)
    if view == "down":
        face = (255, 250, 200) if o.get("stone") else (255, 255, 255)
        if o.get("fur"):
            r.c.lit(r.ell(0, head_y - 1 * k, 6 * k, 5 * k), col2)
        _eyes(r, [-3.3 * k, 3.3 * k], head_y + 1 * k, 2.3 * k, (0, -1), face)
        r.c.paint(r.ell(0, head_y - 4.5 * k, 3 * k, 1.2 * k), shade(skin, 0.4))
        if o.get("weapon") == "club" or o.get("horns"):
            for s in (-1, 1):
                r.c.paint(r.poly([(s * 1.8 * k, head_y - 4 * k), (s * 0.6 * k, head_y - 4 * k), (s * 1.2 * k, head_y - 6 * k)]),
                          (255, 255, 240))
    else:  # back of the head
        r.c.lit(r.ell(0, head_y - 2 * k, head_r * 0.6, head_r * 0.45), shade(skin, 0.85))
    if o.get("crown"):
        _crown(r, 0, head_y + head_r - 1.5 * k, 5 * k)


def _leg_pair(r, sw, x, hip, width, colour):
    """Two legs seen from the front or back, lifted in turn as the walk swings."""
    for s in (-1, 1):
        lift = max(0.0, s * sw) * 3
        r.c.part(r.cap((s * x, hip), (s * (x + 0.5), 1.5 + lift), width), colour)


def quad(r, view, p, col, col2, o):
    k = o.get("size", 1.0)
    sw = math.sin(TAU * p)
    bob = abs(math.cos(TAU * p)) * 0.8
    leg_c = shade(col, 0.8)
    if view == "side":
        by = (16 + bob) * k
        # far legs, body, near legs
        for front, phase_s, dark in ((1, -1, 0.72), (-1, 1, 0.72)):
            x = front * 9 * k
            r.c.part(r.cap((x, by - 3 * k), (x + phase_s * sw * 4 * k, 1.5), 2.6 * k), shade(leg_c, dark))
        if o.get("tail") == "bushy":
            r.c.part(r.ell(-17 * k, by + 4 * k, 7 * k, 3.5 * k, -0.5 + sw * 0.15), col)
            r.c.lit(r.ell(-21 * k, by + 6.5 * k, 3 * k, 2 * k, -0.5), col2)
        elif o.get("tail") == "long":
            r.c.part(r.poly([(-12 * k, by + 2 * k), (-26 * k, by - 4 * k + sw * 2), (-12 * k, by - 3 * k)]), col)
        else:
            r.c.part(r.cap((-13 * k, by + 1 * k), (-17 * k, by + 3 * k), 2 * k), col)
        r.c.part(r.ell(0, by, 15 * k, 8.5 * k), col)
        if o.get("shell"):
            r.c.part(r.ell(-1 * k, by + 2.5 * k, 13 * k, 7.5 * k), col2, soft=0.3, gloss=0.5)
            for x in (-7, -1, 5):
                r.c.paint(r.cap((x * k, by + 9 * k), ((x - 1) * k, by - 3 * k), 0.5 * k), shade(col2, 0.55))
        elif o.get("shaggy"):
            for x in range(-12, 13, 4):
                r.c.part(r.poly([((x - 2) * k, by - 6 * k), ((x + 2) * k, by - 6 * k), (x * k, by - 10 * k)]), col, line=0.6)
        else:
            r.c.lit(r.ell(1 * k, by - 3.5 * k, 10 * k, 3.5 * k), col2)
        if o.get("spikes"):
            for x in (-9, -4, 1, 6):
                r.c.part(r.poly([((x - 2) * k, by + 7 * k), ((x + 2) * k, by + 7 * k), (x * k, by + 12 * k)]), col2, line=0.7)
        for front, phase_s in ((1, 1), (-1, -1)):
            x = front * 9 * k + 1.5 * k
            r.c.part(r.cap((x, by - 3 * k), (x + phase_s * sw * 4 * k, 1.5), 2.8 * k), leg_c)
        hx, hy = 15 * k, by + 6 * k
        r.c.part(r.ell(hx, hy, 7 * k, 6.5 * k), col)
        r.c.part(r.ell(hx + 6 * k, hy - 2 * k, 4.5 * k, 3.2 * k), col2 if not o.get("tusks") else col)
        r.c.paint(r.ell(hx + 10 * k, hy - 1 * k, 1.2 * k, 1.0 * k), INK)
        if o.get("tusks"):
            r.c.part(r.poly([(hx + 5 * k, hy - 4 * k), (hx + 12 * k, hy - 9 * k), (hx + 7 * k, hy - 5 * k)]), (250, 246, 230))
            r.c.part(r.cap((hx + 8 * k, hy - 3 * k), (hx + 11 * k, hy - 12 * k + sw), 1.6 * k), col)
        if o.get("horn"):
            r.c.part(r.poly([(hx + 7 * k, hy + 0), (hx + 12 * k, hy + 9 * k), (hx + 9 * k, hy - 1 * k)]), (240, 230, 210))
        if o.get("ears") == "pointy":
            r.c.part(r.poly([(hx - 3 * k, hy + 4 * k), (hx - 1 * k, hy + 11 * k), (hx + 2 * k, hy + 5 * k)]), col)
        _eyes(r, [hx + 2.5 * k], hy + 1.5 * k, 1.8 * k, (1, 0))
        return
    by = (15 + bob) * k
    # front or back: the body foreshortened, the near legs below it
    if view == "up":
        _leg_pair(r, sw, 6 * k, by - 2 * k, 2.8 * k, leg_c)
        r.c.part(r.ell(0, by + 2 * k, 11 * k, 10 * k), col)
        if o.get("shell"):
            r.c.part(r.ell(0, by + 4 * k, 9.5 * k, 8 * k), col2, soft=0.3, gloss=0.5)
        if o.get("spikes"):
            for y in (4, 9, 14):
                r.c.part(r.poly([(-2 * k, by + y * k), (2 * k, by + y * k), (0, by + (y + 4) * k)]), col2, line=0.7)
        tail = {"bushy": 5, "long": 3, "short": 2}.get(o.get("tail"), 2)
        r.c.part(r.ell(sw * 1.5, by + (2 + tail) * k, 2.5 * k + tail * 0.4 * k, tail * 1.2 * k), col)
        r.c.part(r.ell(0, by + 12 * k, 6 * k, 4 * k), col)  # the head beyond
        if o.get("ears") == "pointy":
            for s in (-1, 1):
                r.c.part(r.poly([(s * 2 * k, by + 14 * k), (s * 6 * k, by + 21 * k), (s * 6 * k, by + 13 * k)]), col)
        return
    _leg_pair(r, sw, 6.5 * k, by - 1 * k, 3 * k, leg_c)
    r.c.part(r.ell(0, by + 3 * k, 11 * k, 9.5 * k), col)
    if o.get("shell"):
        r.c.part(r.ell(0, by + 7 * k, 10 * k, 5.5 * k), col2, soft=0.3, gloss=0.5)
    if o.get("shaggy"):
        for x in range(-9, 10, 4):
            r.c.part(r.poly([((x - 2) * k, by - 3 * k), ((x + 2) * k, by - 3 * k), (x * k, by - 7 * k)]), col, line=0.6)
    hy = by + 8 * k
    if o.get("ears") == "pointy":
        for s in (-1, 1):
            r.c.part(r.poly([(s * 3 * k, hy + 4 * k), (s * 8 * k, hy + 12 * k), (s * 8 * k, hy + 2 * k)]), col)
    r.c.part(r.ell(0, hy, 7.5 * k, 7 * k), col)
    if o.get("tusks"):
        for s in (-1, 1):
            r.c.part(r.poly([(s * 3 * k, hy - 4 * k), (s * 7 * k, hy - 10 * k), (s * 4.5 * k, hy - 3 * k)]), (250, 246, 230))
        r.c.part(r.cap((0, hy - 3 * k), (sw * 1.5, hy - 12 * k), 1.8 * k), col)
    else:
        r.c.part(r.ell(0, hy - 3.5 * k, 4 * k, 3 * k), col2)
        r.c.paint(r.ell(0, hy - 2.5 * k, 1.4 * k, 1.0 * k), INK)
    if o.get("horn"):
        r.c.part(r.poly([(-1.5 * k, hy - 1 * k), (0, hy + 9 * k), (1.5 * k, hy - 1 * k)]), (240, 230, 210))
    _eyes(r, [-3 * k, 3 * k], hy + 2 * k, 1.8 * k, (0, -1))


def bug_pts(o):
    return 4 if o.get("legs") == 4 else 3


def from_above(view, cy):
    """For a thing seen from above: its forward and leftward directions on the picture for
    a view, and T(x, y) taking its own coordinates (x forward, y to its left, centre at
    height cy) to the rig's."""
    fwd, lat = {"side": ((1, 0), (0, 1)), "up": ((0, 1), (-1, 0))}.get(view, ((0, -1), (1, 0)))

    def T(x, y):
        return (x * fwd[0] + y * lat[0], cy + x * fwd[1] + y * lat[1])
    return fwd, lat, T


def bug(r, view, p, col, col2, o, k=1.0):
    """Seen from above; the head points the way it walks."""
    fwd, lat, T = from_above(view, 16 * k)

    def E(x, y, rx, ry):
        cx, cy = T(x, y)
        rot = math.atan2(-fwd[1], fwd[0])
        return r.ell(cx, cy, rx, ry, rot)
    wig = math.sin(TAU * p)
    pairs = bug_pts(o)
    for i in range(pairs):
        for s in (-1, 1):
            ax = (4 - i * 5 if pairs == 3 else 5 - i * 4) * k
            ph = wig * (1 if (i + (s > 0)) % 2 else -1)
            knee = (ax + (2 - i * 2) * k + ph * 2.5 * k, s * 11 * k)
            foot = (ax + (4 - i * 4) * k + ph * 3 * k, s * 16 * k)
            r.c.part(r.cap(T(ax, s * 3 * k), T(*knee), 1.4 * k), shade(col2, 1.1))
            r.c.part(r.cap(T(*knee), T(*foot), 1.2 * k), shade(col2, 1.1))
    if o.get("scorpion"):
        seg = [(-9, 0)]
        for j in range(5):
            a = math.pi + j * 0.45 + 0.15 * wig
            seg.append((seg[-1][0] + 4.2 * math.cos(a + 0.6), seg[-1][1] + 4.2 * math.sin(a + 0.6) * 0.4))
        for j, (x, y) in enumerate(seg[1:]):
            r.c.part(E(x * k, y * k, 3.2 * k - j * 0.3 * k, 3.0 * k - j * 0.3 * k), col)
        tx, ty = seg[-1]
        r.c.part(E((tx + 2) * k, ty * k, 2.6 * k, 1.8 * k), col2)
        for s in (-1, 1):  # pincers
            r.c.part(r.cap(T(7 * k, s * 4 * k), T(12 * k, s * 8 * k), 1.8 * k), col)
            r.c.part(E(15 * k, s * 9 * k, 4 * k, 3 * k), col)
            r.c.paint(r.cap(T(17 * k, s * 9 * k), T(19 * k, s * 9 * k), 0.8 * k), shade(col, 0.4))
    body_len = 10 if o.get("round") else 11
    r.c.part(E(-4 * k, 0, body_len * k, (10 if o.get("round") else 8.5) * k), col, soft=0.3, gloss=0.5)
    if o.get("shell"):
        r.c.paint(r.cap(T(4 * k, 0), T(-14 * k, 0), 0.5 * k), shade(col, 0.4))
        for s in (-1, 1):
            r.c.lit(E(-5 * k, s * 3.5 * k, 4 * k, 2 * k), shade(col, 1.3), soft=0.5)
    if o.get("round"):
        r.c.paint(E(-5 * k, 0, 3.5 * k, 2.5 * k), col2)
    r.c.part(E(7 * k, 0, 5 * k, 5 * k), shade(col, 0.85))
    if o.get("horn"):
        r.c.part(r.poly([T(9 * k, -2 * k), T(19 * k, 0), T(9 * k, 2 * k)]), (240, 230, 200))
    for s in (-1, 1):
        ex, ey = T(10 * k, s * 2.5 * k)
        r.c.part(r.ell(ex, ey, 1.6 * k, 1.6 * k), (255, 240, 120) if o.get("round") else (255, 255, 255), line=0.6)
    if not o.get("scorpion"):
        for s in (-1, 1):
            r.c.part(r.cap(T(11 * k, s * 2 * k), T(14 * k, s * 3.5 * k), 0.9 * k), shade(col2, 1.2))


def flyer(r, view, p, col, col2, o):
    flap = math.sin(TAU * p)
    hover = 8 + 2 * math.cos(TAU * p)
    y0 = 16 + hover
    wing = shade(col, 0.75)
    if view == "side":
        tip = (-10, y0 + 8 + flap * 9)
        r.c.part(r.poly([(-2, y0 + 3), tip, (-14, y0 + 2 + flap * 5), (-8, y0 - 2)]), wing)
        r.c.part(r.ell(0, y0, 7, 6), col)
        r.c.part(r.ell(5, y0 + 5, 4.5, 4.2), col)
        r.c.part(r.poly([(3, y0 + 8), (4, y0 + 14), (6.5, y0 + 8.5)]), col)
        _eyes(r, [7.2], y0 + 6, 1.6, (1, 0), (255, 230, 90))
        r.c.part(r.poly([(-2, y0 + 3), (-6, y0 + 10 + flap * 10), (6, y0 + 2)]), shade(col, 0.9))
        return
    for s in (-1, 1):
        tip_y = y0 + 4 + flap * 11
        pts = [(s * 4, y0 + 4), (s * 15, tip_y + 4), (s * 21, tip_y), (s * 18, tip_y - 5),
               (s * 14, tip_y - 2), (s * 10, tip_y - 6), (s * 6, y0 - 2)]
        r.c.part(r.poly(pts), wing)
    r.c.part(r.ell(0, y0, 6.5, 7), col)
    if view == "down":
        r.c.lit(r.ell(0, y0 - 1, 4, 4.5), col2)
    for s in (-1, 1):
        r.c.part(r.poly([(s * 1.5, y0 + 9), (s * 4.5, y0 + 15), (s * 5, y0 + 8)]), col)
    r.c.part(r.ell(0, y0 + 7, 5, 4.5), col)
    if view == "down":
        _eyes(r, [-2, 2], y0 + 7.5, 1.4, (0, -1), (255, 230, 90))


def vehicle(r, view, plan, col, col2, o):
    """Seen from above; the front points the way it drives."""
    fwd, lat, T = from_above(view, 19)

    def R(x0, y0, x1, y1, rad=2.0, colour=col, line=1.2, **kw):
        """A box in vehicle coordinates with rounded corners."""
        corners = ((x0 + rad, y0 + rad), (x1 - rad, y0 + rad), (x1 - rad, y1 - rad), (x0 + rad, y1 - rad))
        m = art.union(r.poly([T(x0 + rad, y0), T(x1 - rad, y0), T(x1 - rad, y1), T(x0 + rad, y1)]),
                      r.poly([T(x0, y0 + rad), T(x1, y0 + rad), T(x1, y1 - rad), T(x0, y1 - rad)]),
                      *[r.ell(*T(x, y), rad, rad) for x, y in corners])
        r.c.part(m, colour, line=line, **kw)

    def C(x, y, rad, colour, line=1.0, **kw):
        r.c.part(r.ell(*T(x, y), rad, rad), colour, line=line, **kw)
    dark = (52, 50, 58)
    if plan == "car":
        ln = 17 if o.get("long") else 15
        for x in (-ln + 5, ln - 5):
            for s in (-1, 1):
                R(x - 4, s * 9 - 2.5, x + 4, s * 9 + 2.5, 1.2, dark)
        R(-ln, -8, ln, 8, 4, col, soft=0.3, gloss=0.5)
        R(-3, -6, 7, 6, 3, (150, 210, 240), soft=0.4, gloss=0.9)  # windscreen
        if o.get("rollbar"):
            r.c.part(r.cap(T(-6, -7), T(-6, 7), 1.3), dark)
            C(-ln + 2, 0, 3.5, dark)
        for s in (-1, 1):
            C(ln - 1.5, s * 5, 1.6, (255, 250, 200), line=0.6, gloss=0.9)
    elif plan == "bike":
        C(-10, 0, 4.5, dark)
        C(10, 0, 4.5, dark)
        R(-11, -3, 11, 3, 2.5, col, soft=0.3, gloss=0.6)
        r.c.part(r.cap(T(8, -6), T(8, 6), 1.0), (200, 200, 210))
        C(-1, 0, 4.5, (250, 250, 250), soft=0.5, gloss=0.9)  # rider's helmet
        r.c.paint(r.ell(*T(1.5, 0), 2.5, 2.2), (60, 60, 80))
    elif plan in ("tank", "fortress", "truck"):
        heavy = o.get("heavy")
        if plan == "tank":
            w2 = 12 if heavy else 10
            for s in (-1, 1):
                R(-15, s * w2 - 3.5, 15, s * w2 + 3.5, 2.5, dark)
                for x in range(-13, 14, 4):
                    r.c.paint(r.cap(T(x, s * w2 - 3), T(x, s * w2 + 3), 0.5), (90, 88, 96))
            R(-13, -w2 + 2, 13, w2 - 2, 3, col, soft=0.25)
            C(-1, 0, 7.5 if heavy else 6.5, shade(col, 1.1), soft=0.4, gloss=0.5)
            for s in ((-2.2, 2.2) if heavy else (0,)):
                R(3, s - 1.3, 20, s + 1.3, 1.0, shade(col, 0.8))
            C(-2, 0, 2.2, shade(col, 0.8))
        elif plan == "truck":
            for x in (-12, -4, 9):
                for s in (-1, 1):
                    R(x - 3.5, s * 9.5 - 2.2, x + 3.5, s * 9.5 + 2.2, 1.0, dark)
            R(-17, -8.5, 5, 8.5, 2, col, soft=0.2)
            for x in (-12, -6, 0):
                r.c.paint(r.cap(T(x, -7), T(x, 7), 0.5), shade(col, 0.65))
            R(6, -8, 16, 8, 3, shade(col, 1.1), soft=0.3, gloss=0.5)
            R(10, -6, 15, 6, 2, (150, 210, 240), soft=0.4, gloss=0.9)
        else:  # a rolling siege tower
            for x in (-12, -4, 4, 12):
                for s in (-1, 1):
                    C(x, s * 11, 3.2, dark)
            R(-16, -10, 16, 10, 2, col, soft=0.2)
            for x in range(-14, 15, 5):
                r.c.paint(r.cap(T(x, -9), T(x, 9), 0.5), shade(col, 0.6))
            R(-7, -7, 7, 7, 1.5, col2, soft=0.3)
            for x, y in ((-6, -6), (-6, 6), (6, -6), (6, 6)):
                R(x - 2, y - 2, x + 2, y + 2, 0.8, shade(col2, 1.2))
            R(8, -3, 20, 3, 1.2, shade(col, 0.8))
    elif plan == "hover":
        slim = o.get("slim")
        r.c.glow(r.ell(*T(-2, 0), 14, 10), (120, 220, 255), 2.5, 160)
        if o.get("skirt"):
            r.c.part(r.ell(*T(0, 0), 16, 12), col2)
        L, Wd = (14, 5.5) if slim else (12, 9)
        pts = [T(L + 3, 0), T(L - 4, Wd), T(-L, Wd * 0.9), T(-L - 2, 0), T(-L, -Wd * 0.9), T(L - 4, -Wd)]
        r.c.part(r.poly(pts), col, soft=0.3, gloss=0.7)
        C(2, 0, 3.5 if slim else 4.5, (150, 220, 250), soft=0.5, gloss=0.9)
        for s in ((-3, 3) if not slim else (0,)):
            r.c.glow(r.ell(*T(-L - 2, s), 2.5, 2.5), (255, 200, 90), 1.5, 230)
            r.c.paint(r.ell(*T(-L - 2, s), 1.6, 1.6), (255, 250, 210))
    elif plan == "drone":
        for a in (0.785, 2.356, 3.927, 5.498):
            x, y = 11 * math.cos(a), 11 * math.sin(a)
            r.c.part(r.cap(T(0, 0), T(x, y), 1.6), shade(col, 0.7))
            r.c.paint(r.ell(*T(x, y), 7, 7), (230, 236, 245), 110)
            r.c.part(r.ell(*T(x, y), 2.2, 2.2), dark)
        r.c.part(r.ell(*T(0, 0), 7, 7), col, soft=0.4, gloss=0.7)
        r.c.paint(r.ell(*T(4, 0), 2.3, 2.3), (255, 90, 80))
    elif plan == "sled":
        r.c.glow(r.ell(*T(-15, 0), 5, 5), (255, 160, 40), 2.5, 220)
        r.c.paint(r.poly([T(-13, -4), T(-24, 0), T(-13, 4)]), (255, 220, 120))
        for s in (-1, 1):
            r.c.part(r.cap(T(-12, s * 8), T(14, s * 8), 1.3), (200, 200, 210))
        r.c.part(r.poly([T(17, 0), T(6, 7), T(-13, 6), T(-13, -6), T(6, -7)]), col, soft=0.3, gloss=0.6)
        R(-13, -3.5, -6, 3.5, 1.2, col2)
        C(3, 0, 3.2, (150, 220, 250), soft=0.5, gloss=0.9)


# The most a unit grows within its picture, so that it reads on a phone.
UNIT_ZOOM = 1.3


@functools.lru_cache(maxsize=None)
def unit_zoom(w, h, g):
    """How much unit g grows within its w x h picture: as much as its still frames leave a
    pixel clear on every side, at most UNIT_ZOOM. The picture keeps its size, since a shot's
    explosion hits what the unit's box meets."""
    z = UNIT_ZOOM
    for d in ("up", "down", "side"):
        x0, y0, x1, _ = unit(w, h, g, d, 0, 1, 1.0).split()[3].point(lambda v: 255 if v > 8 else 0).getbbox()
        cx = w / 2
        z = min(z, (cx - 1) / max(1e-3, cx - x0), (w - 1 - cx) / max(1e-3, x1 - cx), (h - 1) / max(1e-3, h - y0))
    return max(1.0, math.floor(z * 20) / 20)


def unit(w, h, g, direction, frame, nframes, zoom=None):
    """Unit type g walking up (away), down (towards the player) or sideways (facing right,
    or left for the types the game mirrors the other way); zoom None grows it as far as its
    picture lets it (unit_zoom)."""
    plan, col, col2, o = UNITS[g]
    boss = g >= 25
    r = Rig(w, h, boss, unit_zoom(w, h, g) if zoom is None else zoom)
    if boss:
        o = dict(o, size=o.get("size", 1.0) * 1.05)
    p = frame / max(1, nframes)
    left = direction == "side" and g in SIDE_FACES_LEFT
    k = o.get("size", 1.0)
    hover = plan in ("flyer", "hover", "drone")
    sw = (13 if plan in ("quad", "bug", "car", "truck", "tank", "fortress", "sled") else 9) * k * r.u
    if boss:
        sw *= 1.15
    gx, gy = r.cx, r.ground - (0 if not hover else 1)
    r.c.shadow((gx - sw, gy - 3.2 * r.u * (1.6 if plan in ("bug", "car", "tank", "truck", "fortress", "sled", "drone", "hover") and direction != "side" else 1),
                gx + sw, gy + 2.2 * r.u), alpha=70 if hover else 95, blur=1.6)
    if plan == "biped":
        biped(r, direction, p, col, col2, o)
    elif plan == "quad":
        quad(r, direction, p, col, col2, o)
    elif plan == "bug":
        bug(r, direction, p, col, col2, o, k)
    elif plan == "flyer":
        flyer(r, direction, p, col, col2, o)
    else:
        vehicle(r, direction, plan, col, col2, o)
    r.c.outline(1.5 if not boss else 1.9)
    # A soft dark rim around the outline keeps pale units apart from pale roads (snow).
    r.c.outline(2.6 if not boss else 3.2, alpha=110)
    img = r.c.image()
    if left:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img


def unitbutton(w, h, g, enabled):
    """A people button: the unit's front view on a round badge (no type number: a boss's
    button shares its picture with a small type)."""
    c = Canvas(w, h)
    ring = c.circle(w / 2, h / 2, w * 0.46)
    c.part(ring, (58, 96, 150) if enabled else (90, 90, 96), line=1.4, soft=0.2, gloss=0.4)
    c.paint(c.circle(w / 2, h / 2, w * 0.38), shade((58, 96, 150), 0.7) if enabled else (70, 70, 76))
    c.lit(c.circle(w / 2, h * 0.45, w * 0.30), (120, 170, 220) if enabled else (110, 110, 114), soft=0.5, gloss=0.1)
    img = c.image()
    u = unit(int(w * 0.78), int(h * 0.78), g, "down", 0, 1, 1.0)
    img.alpha_composite(u, (int(w * 0.11), int(h * 0.08)))
    return img if enabled else grey(img)


# ================================================================ towers

# type -> (colour, plinth shape)
TOWERS = {
    1: ((206, 58, 52), "square"),      # bolt: a crossbow
    2: ((232, 128, 40), "hexagon"),    # missile launcher
    3: ((66, 126, 226), "circle"),     # frost cannon
    4: ((240, 206, 50), "diamond"),    # lightning spire
    5: ((72, 170, 80), "octagon"),     # gun
    6: ((50, 200, 214), "star"),       # stopper crystal
    7: ((150, 80, 200), "ring"),       # spinning ring
    8: ((40, 150, 130), "triangle"),   # chill obelisk
    9: ((226, 70, 170), "cross"),      # pulse pylon
    10: ((196, 200, 216), "pentagon"),  # storm tower
}
STONE = ((150, 146, 140), (128, 126, 132), (120, 112, 104))  # plinth stone by level
GOLD = (246, 200, 70)
SCALE = (0.82, 0.92, 1.0)
# A tower is drawn this much larger, by level, about a point near the foot of its cell, so
# that it fills the cell on a phone (a level-3 tower already does); type 1's turret about
# its middle, over a footing grown alike.
CELL_ZOOM = (1.25, 1.12, 1.0)
FOOT = (40, 76)


def cell_canvas(w, t, level):
    """The canvas a tower is drawn on: 80 units of the cell, zoomed for its level."""
    about = (40, 80 * 0.52) if t == 1 else FOOT
    return Canvas(80, 80, 4 * w // 80, zoom=CELL_ZOOM[level - 1], about=about)


def shape_pts(kind, cx, cy, r, squash):
    if kind == "square":
        return reg(cx, cy, r * 1.12, 4, math.pi / 4, squash)
    if kind == "hexagon":
        return reg(cx, cy, r, 6, 0, squash)
    if kind == "diamond":
        return reg(cx, cy, r * 1.1, 4, 0, squash)
    if kind == "octagon":
        return reg(cx, cy, r, 8, math.pi / 8, squash)
    if kind == "star":
        return star_pts(cx, cy, r * 1.15, 0.62, 6, math.pi / 2, squash)
    if kind == "triangle":
        return reg(cx, cy, r * 1.2, 3, math.pi / 2, squash)
    if kind == "cross":
        a = r * 0.42
        pts = [(-a, -r), (a, -r), (a, -a), (r, -a), (r, a), (a, a), (a, r), (-a, r), (-a, a), (-r, a), (-r, -a), (-a, -a)]
        return [(cx + x, cy + y * squash) for x, y in pts]
    if kind == "pentagon":
        return reg(cx, cy, r * 1.05, 5, math.pi / 2, squash)
    return ellipse_pts(cx, cy, r, r * squash, 0, 48)  # circle and ring


def plinth(c, t, level, cx=40.0, base=62.0):
    """The tower's footing: its type's shape as a stone block, stacked higher and wider
    with the level, trimmed with gold at level 3. Returns the y of its top face."""
    kind = TOWERS[t][1]
    stone = STONE[level - 1]
    sq = 0.55
    tiers = [(25, 7)] if level == 1 else [(28, 6), (22, 5)] if level == 2 else [(31, 5), (26, 5), (21, 4)]
    y = base
    c.shadow((cx - tiers[0][0] - 4, base - 10, cx + tiers[0][0] + 4, base + 4), alpha=110, blur=2.5)
    for i, (r, depth) in enumerate(tiers):
        top = shape_pts(kind, cx, y - depth - r * sq * 0.15, r, sq)
        bottom = [(x, yy + depth) for x, yy in top]
        wall = art.union(c.polygon(top), c.polygon(bottom), *[c.polygon([top[j], top[(j + 1) % len(top)],
                                                                          bottom[(j + 1) % len(top)], bottom[j]])
                                                              for j in range(len(top))])
        c.part(wall, shade(stone, 0.62), line=1.2, soft=0.1, gloss=0.0, flat=True)
        face = c.polygon(top)
        if kind == "ring":
            face = art.subtract(face, c.polygon(ellipse_pts(cx, y - depth - r * sq * 0.15, r * 0.42, r * 0.42 * sq)))
        c.part(face, stone if i < len(tiers) - 1 or level < 3 else shade(stone, 1.05), line=1.0, soft=0.18, gloss=0.15)
        if level == 3 and i == 0:  # gold trim along the lowest tier
            c.paint(art.subtract(art.dilate(c.polygon(top), 1.2 * c.ss), c.polygon(top)), GOLD)
        y = y - depth - 2
    if level >= 2:  # coloured band of the type
        c.paint(c.polygon([(x, yy + 1.5) for x, yy in shape_pts(kind, cx, y + 2, tiers[-1][0] * 0.55, sq)]),
                shade(TOWERS[t][0], 0.8), 200)
    return y


def _barrel(c, cx, cy, ang, length, width, rgb, tip=None):
    dx, dy = math.cos(ang), -math.sin(ang) * 0.8
    end = (cx + dx * length, cy + dy * length)
    c.part(c.line([(cx, cy), end], width), rgb, line=1.1, soft=0.35, gloss=0.5)
    if tip:
        c.part(c.line([(cx + dx * (length - 2), cy + dy * (length - 2)), end], width * 1.35), tip, line=1.0,
               soft=0.4, gloss=0.5)
    return end


def turret_head(c, t, level, facing, cx, cy):
    rgb = TOWERS[t][0]
    ang = (facing - 1) * TAU / 12
    k = SCALE[level - 1]
    metal = (96, 96, 110) if level < 3 else (130, 110, 60)
    back = math.sin(ang) > 0.2  # pointing away: the barrel is drawn under the head
    r = 13 * k

    def barrels():
        if t == 1:  # crossbow: a bow across the aim, a bolt along it
            dx, dy = math.cos(ang), -math.sin(ang) * 0.8
            px, py = -dy, dx
            bw = (11 + 3 * level) * k
            mid = (cx + dx * 8 * k, cy + dy * 8 * k)
            bow = [(mid[0] + px * bw - dx * 4, mid[1] + py * bw - dy * 4), mid,
                   (mid[0] - px * bw - dx * 4, mid[1] - py * bw - dy * 4)]
            c.part(c.line(bow, 2.6 * k), (120, 78, 40) if level < 3 else GOLD, line=1.0, soft=0.4)
            c.paint(c.line([bow[0], (cx - dx * 3, cy - dy * 3), bow[2]], 0.7), (240, 236, 220))
            for n in range(level):
                off = (n - (level - 1) / 2) * 3.2 * k
                s0 = (cx + px * off, cy + py * off)
                _barrel(c, s0[0], s0[1], ang, (17 + 2 * level) * k, 2.0 * k, (170, 120, 70), (230, 230, 240))
        elif t == 2:  # launcher tubes
            dx, dy = math.cos(ang), -math.sin(ang) * 0.8
            px, py = -dy, dx
            n = level + 1
            for i in range(n):
                off = (i - (n - 1) / 2) * 5.2 * k
                _barrel(c, cx + px * off, cy + py * off, ang, 15 * k, 4.6 * k, (120, 120, 130), shade(rgb, 1.1))
        elif t == 3:  # a wide snow cannon
            _barrel(c, cx, cy, ang, (15 + 2 * level) * k, (7 + level) * k, shade(rgb, 1.05), (220, 240, 255))
        else:  # gun: one barrel more per level
            dx, dy = math.cos(ang), -math.sin(ang) * 0.8
            px, py = -dy, dx
            for i in range(level):
                off = (i - (level - 1) / 2) * 4.2 * k
                _barrel(c, cx + px * off, cy + py * off, ang, (17 + 2 * level) * k, 3.6 * k, metal, (60, 60, 66))
    if back:
        barrels()
    if t == 1:
        c.part(c.polygon(ellipse_pts(cx, cy, r * 0.9, r * 0.75)), (150, 104, 60), soft=0.3)
        c.part(c.polygon(ellipse_pts(cx, cy - 1, r * 0.55, r * 0.45)), shade(rgb, 1.0), soft=0.4, gloss=0.5)
    elif t == 2:
        c.part(c.rrect((cx - r, cy - r * 0.85, cx + r, cy + r * 0.7), 4 * k), rgb, soft=0.25, gloss=0.4)
        c.paint(c.rrect((cx - r * 0.6, cy - r * 0.5, cx + r * 0.6, cy + r * 0.2), 2), shade(rgb, 0.7))
    elif t == 3:
        c.part(c.polygon(ellipse_pts(cx, cy, r, r * 0.85)), rgb, soft=0.4, gloss=0.6)
        for i in range(level):  # ice crystals on the dome
            a = -math.pi / 2 + (i - (level - 1) / 2) * 0.9
            x, y = cx + math.cos(a) * r * 0.5, cy - r * 0.5 + math.sin(a) * 2
            c.part(c.polygon([(x - 2.2, y + 2), (x, y - 6 * k), (x + 2.2, y + 2)]), (210, 240, 255), line=0.8, gloss=0.9)
    else:
        c.part(c.polygon(ellipse_pts(cx, cy, r, r * 0.85)), rgb, soft=0.4, gloss=0.6)
        c.paint(c.polygon(ellipse_pts(cx, cy + 2, r * 0.55, r * 0.3)), shade(rgb, 0.7))
    if level == 3:
        c.paint(c.polygon(ellipse_pts(cx, cy - r * 0.6, 2.2, 1.8)), GOLD)
    if not back:
        barrels()


def tower(w, h, t, level, facing):
    """Tower type t at a level; facing 1..12 turns a turret's aim (1 right, then counter-
    clockwise, 4 up), 0 for the types without one. Type 1's frames hold only the turret:
    its footing is the separate base picture."""
    c = cell_canvas(w, t, level)
    k = SCALE[level - 1]
    if t == 1:
        turret_head(c, t, level, facing, 40, 80 * 0.52)
    elif t in (2, 3, 5):
        top = plinth(c, t, level)
        turret_head(c, t, level, facing, 40, top - 4 * k)
    else:
        top = plinth(c, t, level)
        TOWER_BODIES[t](c, level, 40, top, 0.0)
    c.outline(1.6)
    return c.image((w, h))


def towerloop(w, h, t, level, f):
    """Idle loop frames of types 6 and 9 (f = 1..9)."""
    c = cell_canvas(w, t, level)
    top = plinth(c, t, level)
    TOWER_BODIES[t](c, level, 40, top, (f - 1) / 9.0)
    c.outline(1.6)
    return c.image((w, h))


def towerbase(w, h):
    """Type 1's footing under its turret frames, grown as its level-1 turret is."""
    c = Canvas(80, 80, 4 * w // 80, zoom=CELL_ZOOM[0], about=(40, 80 * 0.52))
    plinth(c, 1, 1, base=80 * 0.8)
    c.outline(1.6)
    return c.image((w, h))


def _column(c, cx, top, hgt, foot, head, colour):
    """A tapering column from the footing up: half widths at its foot and its head."""
    c.part(c.polygon([(cx - foot, top), (cx - head, top - hgt), (cx + head, top - hgt), (cx + foot, top)]),
           colour, soft=0.3)


def spire(c, level, cx, top, phase):
    rgb = TOWERS[4][0]
    k = SCALE[level - 1]
    hgt = (17 + 3.5 * level) * k
    _column(c, cx, top, hgt, 7 * k, 3 * k, (110, 100, 96))
    for i in range(level):  # copper coils
        y = top - hgt * (0.25 + 0.22 * i)
        wdt = 8.5 * k - i * 1.2
        c.part(c.polygon(ellipse_pts(cx, y, wdt, 2.6 * k)), (200, 120, 60), line=1.0, soft=0.4, gloss=0.7)
    orb = (4.5 + 1.2 * level) * k
    c.glow(c.circle(cx, top - hgt - orb * 0.4, orb), rgb, 2.0, 180)
    c.part(c.circle(cx, top - hgt - orb * 0.4, orb), shade(rgb, 1.1), line=1.0, soft=0.5, gloss=0.9)


def crystal(c, level, cx, top, phase):
    rgb = TOWERS[6][0]
    k = SCALE[level - 1]
    float_y = top - (12 + 3 * level) * k - 2.5 * math.sin(TAU * phase)
    c.glow(c.polygon(ellipse_pts(cx, top - 2, 10 * k, 4 * k)), rgb, 2.0, 160)
    hw, hh = (6 + level) * k, (12 + 2 * level) * k
    turn = math.cos(TAU * phase)
    left = (cx - hw * abs(turn) - 1, float_y)
    pts = [(cx, float_y - hh), (cx + hw, float_y), (cx, float_y + hh * 0.7), (cx - hw, float_y)]
    c.part(c.polygon(pts), rgb, line=1.2, soft=0.3, gloss=0.9)
    c.lit(c.polygon([(cx, float_y - hh), left, (cx, float_y + hh * 0.7)]), shade(rgb, 1.3), soft=0.4, gloss=0.8)
    for i in range(level - 1):  # shards circling the crystal
        a = TAU * (phase + i / max(1, level - 1) * 0.5)
        x, y = cx + math.cos(a) * 14 * k, float_y + math.sin(a) * 5 * k
        c.part(c.polygon([(x, y - 4), (x + 2.5, y), (x, y + 3), (x - 2.5, y)]), shade(rgb, 1.2), line=0.8, gloss=0.9)


def blades(c, level, cx, top, phase):
    rgb = TOWERS[7][0]
    k = SCALE[level - 1]
    y = top - 10 * k
    c.part(c.rrect((cx - 5 * k, y - 8 * k, cx + 5 * k, top + 1), 3), (110, 100, 110), soft=0.3)
    n = 3 + level
    R = (19 + 3 * level) * k
    for i in range(n):
        a = TAU * i / n + 0.3
        x, yy = cx + math.cos(a) * R, y - 4 * k + math.sin(a) * R * 0.45
        c.part(c.polygon([(cx + math.cos(a - 0.25) * R * 0.45, y - 4 * k + math.sin(a - 0.25) * R * 0.2),
                          (x, yy), (cx + math.cos(a + 0.3) * R * 0.55, y - 4 * k + math.sin(a + 0.3) * R * 0.25)]),
               shade((210, 214, 226), 1.0), line=1.0, soft=0.3, gloss=0.8)
    c.part(c.polygon(ellipse_pts(cx, y - 4 * k, 8 * k, 4 * k)), rgb, soft=0.4, gloss=0.6)


def obelisk(c, level, cx, top, phase):
    rgb = TOWERS[8][0]
    k = SCALE[level - 1]
    hgt = (20 + 4 * level) * k
    c.part(c.polygon([(cx - 8 * k, top), (cx - 5 * k, top - hgt), (cx, top - hgt - 7 * k),
                      (cx + 5 * k, top - hgt), (cx + 8 * k, top)]), rgb, soft=0.25, gloss=0.4)
    c.paint(c.polygon([(cx, top - hgt - 7 * k), (cx + 5 * k, top - hgt), (cx + 8 * k, top), (cx, top)]),
            shade(rgb, 0.7), 120)
    for i in range(2 + level):  # frost runes
        y = top - hgt * (0.2 + 0.17 * i)
        c.paint(c.line([(cx - 2 * k, y), (cx + 2 * k, y - 2 * k)], 1.0), (200, 250, 245))
    for i in range(2 * (level - 1)):  # ice spikes round the foot
        a = TAU * i / max(1, 2 * (level - 1)) + 0.4
        x, y = cx + math.cos(a) * 13 * k, top - 2 + math.sin(a) * 5 * k
        c.part(c.polygon([(x - 2.5, y + 1), (x, y - 9 * k), (x + 2.5, y + 1)]), (200, 240, 250), line=0.8, gloss=0.9)


def pylon(c, level, cx, top, phase):
    rgb = TOWERS[9][0]
    k = SCALE[level - 1]
    hgt = (20 + 4 * level) * k
    for s in (-1, 1):
        c.part(c.polygon([(cx + s * 3 * k, top), (cx + s * 11 * k, top - hgt * 0.4), (cx + s * 4 * k, top - hgt)]),
               (120, 110, 130), soft=0.3)
    pulse = 0.5 + 0.5 * math.sin(TAU * phase)
    core = (5 + 1.2 * level) * k * (0.85 + 0.3 * pulse)
    c.glow(c.circle(cx, top - hgt * 0.6, core * 1.3), rgb, 2.0 + 2 * pulse, 150 + int(80 * pulse))
    c.part(c.circle(cx, top - hgt * 0.6, core), shade(rgb, 1.0 + 0.25 * pulse), line=1.0, soft=0.5, gloss=0.9)
    for i in range(level):  # rings of the pulse, one more per level
        c.paint(c.ring(cx, top - hgt * 0.6, core + 3 + 3 * i, 1.0), rgb, int(200 * (1 - i * 0.25) * (0.6 + 0.4 * pulse)))


def storm(c, level, cx, top, phase):
    k = SCALE[level - 1]
    hgt = (14 + 4 * level) * k
    _column(c, cx, top, hgt, 7 * k, 5 * k, (140, 140, 160))
    c.paint(c.rrect((cx - 3 * k, top - hgt * 0.7, cx + 3 * k, top - hgt * 0.45), 1.5), (60, 70, 100))
    cy = top - hgt - 2 * k
    puffs = [(-8, 0, 6), (0, -3, 7.5), (8, 0, 6), (-4, 3, 5.5), (4, 3, 5.5)][:3 + level - 1 + (level > 2)]
    cloud = art.union(*[c.circle(cx + x * k, cy + y * k, r * k) for x, y, r in puffs])
    c.part(cloud, (226, 230, 242), line=1.2, soft=0.35, gloss=0.3)
    c.paint(c.polygon([(cx + 1, cy + 4 * k), (cx - 3, cy + 11 * k), (cx + 1, cy + 10 * k), (cx - 2, cy + 17 * k),
                       (cx + 5, cy + 8 * k), (cx + 1, cy + 9 * k), (cx + 4, cy + 4 * k)]), (250, 236, 100))


TOWER_BODIES = {4: spire, 6: crystal, 7: blades, 8: obelisk, 9: pylon, 10: storm}


def towericon(w, h, t, enabled):
    """A build-menu icon: the tower's first level on a plate (grey when it cannot be built)."""
    c = Canvas(w, h)
    c.part(c.rrect((2, 2, w - 3, h - 3), 12), (86, 74, 62), line=1.4, soft=0.12, gloss=0.3)
    c.paint(c.rrect((8, 8, w - 9, h - 9), 8), (64, 54, 46))
    img = c.image()
    tw = tower(80, 80, t, 1, 4 if t in (1, 2, 3, 5) else 0)
    if t == 1:
        base = towerbase(80, 80)
        base.alpha_composite(tw)
        tw = base
    tw = tw.resize((int(w * 0.92), int(h * 0.92)), Image.LANCZOS)
    img.alpha_composite(tw, (int(w * 0.04), int(h * 0.0)))
    return img if enabled else grey(img)


# ================================================================ shots and effects

def boltshot(w, h, i):
    """Type 1's bolt, pointing up (the game turns it), flickering over four frames."""
    c = Canvas(w, h)
    glow = (255, 120 + 25 * i, 60)
    c.glow(c.line([(w / 2, h * 0.15), (w / 2, h * 0.85)], w * 0.35), glow, 2.5, 160)
    c.part(c.polygon([(w / 2, 1), (w * 0.85, h * 0.22), (w * 0.6, h * 0.2), (w * 0.58, h * 0.9), (w * 0.42, h * 0.9),
                      (w * 0.4, h * 0.2), (w * 0.15, h * 0.22)]), (230, 230, 240), line=1.0, soft=0.3, gloss=0.8)
    c.part(c.polygon([(w * 0.5, h * 0.72), (w * 0.9, h * 0.98), (w * 0.1, h * 0.98)]), (210, 60, 50), line=0.8)
    return c.image()


def missile(w, h, i):
    c = Canvas(w, h)
    flame = h * (0.18 + 0.05 * i)
    c.glow(c.ellipse((w * 0.3, h * 0.72, w * 0.7, h * 0.72 + flame)), (255, 160, 40), 1.5, 230)
    c.paint(c.polygon([(w * 0.35, h * 0.74), (w * 0.5, h * 0.74 + flame), (w * 0.65, h * 0.74)]), (255, 236, 150))
    for s in (-1, 1):
        c.part(c.polygon([(w / 2 + s * w * 0.15, h * 0.55), (w / 2 + s * w * 0.45, h * 0.78),
                          (w / 2 + s * w * 0.15, h * 0.72)]), (200, 70, 50), line=0.8)
    c.part(c.rrect((w * 0.3, h * 0.18, w * 0.7, h * 0.76), w * 0.2), (225, 225, 232), line=1.0, soft=0.35, gloss=0.8)
    c.part(c.polygon([(w * 0.3, h * 0.26), (w * 0.5, 1), (w * 0.7, h * 0.26)]), (220, 70, 50), line=0.9, gloss=0.6)
    return c.image()


def explosion(w, h, i, n):
    """A blast that swells, burns out and leaves smoke: frame i of n."""
    c = Canvas(w, h)
    t = i / n
    rng = random.Random(7)
    grow = min(1.0, t / 0.35)
    fade = 1.0 if t < 0.5 else max(0.0, 1 - (t - 0.5) / 0.5)
    R = w * (0.16 + 0.30 * grow)
    for k in range(9):  # smoke puffs drift outwards
        a = TAU * k / 9 + rng.random() * 0.5
        d = R * (0.5 + 0.4 * t)
        x, y = w / 2 + math.cos(a) * d, h / 2 + math.sin(a) * d * 0.85 - t * 8
        rr = R * (0.38 + 0.2 * rng.random()) * (0.8 + 0.5 * t)
        c.lit(c.circle(x, y, rr), mix((110, 100, 96), (60, 56, 58), t), soft=0.4, gloss=0.0,
              alpha=int(235 * (1 - t) ** 0.7))
    if t < 0.75:
        heat = max(0.0, 1 - t / 0.75)
        c.glow(c.circle(w / 2, h / 2, R * 0.9), (255, 150, 40), 6, int(200 * heat))
        c.lit(c.circle(w / 2, h / 2, R * 0.75), mix((255, 220, 90), (230, 90, 30), t), soft=0.45, gloss=0.4,
              alpha=int(255 * fade))
        c.paint(c.circle(w / 2 - R * 0.15, h / 2 - R * 0.15, R * 0.35 * heat), (255, 250, 220), int(230 * heat))
    return c.image()


def lightning(w, h, i):
    """A bolt from the spire to its target, stretched by the game: four shapes."""
    c = Canvas(w, h)
    rng = random.Random(i * 13)
    pts = [(w / 2, 0)]
    for k in range(1, 12):
        pts.append((w / 2 + rng.uniform(-0.32, 0.32) * w, h * k / 11))
    pts[-1] = (w / 2, h)
    c.glow(c.line(pts, w * 0.3), (250, 230, 90), 3.0, 200)
    c.paint(c.line(pts, w * 0.18), (255, 240, 120))
    c.paint(c.line(pts, w * 0.08), (255, 255, 255))
    return c.image()


def coil(w, h, i):
    """Sparks around the spire's orb (the tower's idle loop)."""
    c = Canvas(w, h)
    rng = random.Random(i * 5 + 1)
    cx, cy = w / 2, h * 0.28
    for k in range(3):
        a = TAU * (k / 3 + i * 0.13)
        pts = [(cx + math.cos(a) * 5, cy + math.sin(a) * 4)]
        for j in range(4):
            rr = 8 + j * 5
            pts.append((cx + math.cos(a + rng.uniform(-0.4, 0.4)) * rr, cy + math.sin(a + rng.uniform(-0.4, 0.4)) * rr * 0.8))
        c.glow(c.line(pts, 2.5), (250, 230, 100), 1.5, 200)
        c.paint(c.line(pts, 1.1), (255, 255, 230))
    return c.image()


def shock(w, h, i):
    """Crackling on a unit struck by lightning."""
    c = Canvas(w, h)
    rng = random.Random(i * 3 + 11)
    cx, cy = w / 2, h / 2
    c.glow(c.circle(cx, cy, w * 0.22), (250, 240, 120), 4, 90 + 12 * (i % 3))
    for k in range(5):
        a = rng.uniform(0, TAU)
        pts = [(cx + math.cos(a) * 4, cy + math.sin(a) * 4)]
        for j in range(3):
            a += rng.uniform(-0.7, 0.7)
            pts.append((pts[-1][0] + math.cos(a) * 8, pts[-1][1] + math.sin(a) * 8))
        c.paint(c.line(pts, 1.6), (255, 245, 140))
        c.paint(c.line(pts, 0.7), (255, 255, 255))
    return c.image()


def orb(w, h, rgb):
    c = Canvas(w, h)
    c.glow(c.circle(w / 2, h / 2, w * 0.42), rgb, w * 0.05, 200)
    c.part(c.circle(w / 2, h / 2, w * 0.3), shade(rgb, 1.1), line=1.0, soft=0.5, gloss=0.9)
    return c.image()


def ice(w, h, i, n):
    """The stop effect: frames 1-16 an ice block grows round the unit, 17-23 it breaks."""
    c = Canvas(w, h)
    cx, cy = w / 2, h * 0.55
    if i <= 16:
        t = i / 16.0
        hh, ww = h * 0.42 * t, w * 0.30 * min(1.0, t * 1.4)
        crys = [(-0.9, 0.5, 0.45), (0.9, 0.45, 0.5), (-0.3, 1.0, 0.6), (0.35, 0.85, 0.55), (0, 0.6, 1.0)]
        for dx, hk, wk in crys:
            x = cx + dx * ww
            top = cy - hh * hk * 1.6
            c.part(c.polygon([(x - ww * wk * 0.45, cy + h * 0.12), (x - ww * wk * 0.3, top + 6), (x, top),
                              (x + ww * wk * 0.3, top + 6), (x + ww * wk * 0.45, cy + h * 0.12)]),
                   (190, 232, 255), line=1.0, line_rgb=(90, 140, 190), soft=0.3, gloss=0.9, alpha=int(150 + 60 * t))
        c.paint(c.ellipse((cx - ww * 1.3, cy + h * 0.06, cx + ww * 1.3, cy + h * 0.18)), (230, 246, 255), int(160 * t))
    else:
        t = (i - 16) / 7.0
        rng = random.Random(5)
        for k in range(10):
            a = rng.uniform(0, TAU)
            d = w * (0.12 + 0.32 * t) * rng.uniform(0.6, 1.0)
            x, y = cx + math.cos(a) * d, cy - h * 0.1 + math.sin(a) * d * 0.7 + t * 10
            s = 5 * (1 - 0.6 * t)
            c.part(c.polygon([(x - s, y), (x, y - s * 1.6), (x + s, y), (x, y + s)]), (200, 236, 255), line=0.8,
                   line_rgb=(90, 140, 190), soft=0.4, gloss=0.9, alpha=int(255 * (1 - t)))
    return c.image()


def wave(w, h, rgb, i, n):
    """One ring of an area tower's pulse, growing over n frames."""
    c = Canvas(w, h)
    t = i / n
    R = w / 2 * (0.25 + 0.72 * t)
    a = int(230 * (1 - t * 0.7))
    c.paint(c.circle(w / 2, h / 2, R), rgb, int(50 * (1 - t)))
    band = c.ring(w / 2, h / 2, R, max(2.0, 6 * (1 - t) + 2))
    c.glow(band, rgb, 2.5, a)
    c.paint(band, shade(rgb, 1.35), a)
    return c.image()


def slowmark(w, h, i):
    """Snowflakes circling a slowed unit."""
    c = Canvas(w, h)
    for k in range(5):
        a = TAU * (k / 5 + i * 0.05)
        x, y = w / 2 + math.cos(a) * w * 0.36, h / 2 + math.sin(a) * h * 0.22
        for j in range(3):
            b = j * math.pi / 3
            c.paint(c.line([(x - math.cos(b) * 3.5, y - math.sin(b) * 3.5), (x + math.cos(b) * 3.5, y + math.sin(b) * 3.5)],
                           1.2), (235, 248, 255))
        c.paint(c.circle(x, y, 1.2), (160, 210, 255))
    c.outline(0.8, (60, 110, 170), 180)
    return c.image()


def flash(w, h, i, n):
    """The build flash: a burst of light and sparkles, four frames."""
    c = Canvas(w, h)
    t = i / n
    R = w * (0.14 + 0.34 * t)
    c.glow(c.circle(w / 2, h / 2, R), (255, 240, 150), 6, int(230 * (1.1 - t)))
    for k in range(8):
        a = TAU * k / 8 + t
        x, y = w / 2 + math.cos(a) * R * 1.1, h / 2 + math.sin(a) * R * 1.1
        c.paint(c.polygon(star_pts(x, y, 6 * (1.2 - t), 0.3, 4)), (255, 255, 220), int(255 * (1.15 - t)))
    c.paint(c.circle(w / 2, h / 2, R * 0.45 * (1 - t) + 2), (255, 255, 255), int(255 * (1 - t)))
    return c.image()


def puff(w, h, i, n):
    """A unit's end: a puff of dust that swells and clears."""
    c = Canvas(w, h)
    t = (i - 1) / max(1, n - 1)
    rng = random.Random(3)
    R = w * (0.14 + 0.26 * t)
    for k in range(7):
        a = TAU * k / 7 + rng.random()
        x, y = w / 2 + math.cos(a) * R * 0.8, h / 2 + math.sin(a) * R * 0.6 - t * 6
        c.lit(c.circle(x, y, R * (0.45 + 0.2 * rng.random())), (236, 230, 220), soft=0.4, gloss=0.1,
              alpha=int(240 * (1 - t) ** 0.8))
    if t < 0.3:
        c.paint(c.polygon(star_pts(w / 2, h / 2, R * 1.2, 0.35, 6)), (255, 250, 200), int(255 * (1 - t / 0.3)))
    return c.image()


def spark(w, h, i):
    """The hit flash."""
    c = Canvas(w, h)
    R = w * (0.2 + 0.08 * i)
    c.glow(c.circle(w / 2, h / 2, R * 0.6), (255, 230, 120), 3, 180)
    c.paint(c.polygon(star_pts(w / 2, h / 2, R, 0.28, 5, math.pi / 2 + i * 0.4)), (255, 244, 170))
    c.paint(c.polygon(star_pts(w / 2, h / 2, R * 0.55, 0.35, 5, math.pi / 2 + i * 0.4)), (255, 255, 255))
    return c.image()


# ================================================================ field objects

def _rubble(c, cx, cy, r, rng, rgb):
    for k in range(9):
        a = TAU * k / 9 + rng.random() * 0.4
        d = r * rng.uniform(0.2, 0.75)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d * 0.55
        rr = r * rng.uniform(0.28, 0.42)
        c.part(c.polygon(reg(x, y, rr, rng.choice((5, 6, 7)), rng.random(), 0.75)), shade(rgb, rng.uniform(0.85, 1.15)),
               soft=0.35, gloss=0.2)


def _crate(c, x0, y0, x1, y1, rgb):
    c.part(c.rrect((x0, y0, x1, y1), 2), rgb, soft=0.15, gloss=0.2)
    c.paint(c.line([(x0 + 3, y0 + 3), (x1 - 3, y1 - 3)], 2.0), shade(rgb, 0.7))
    c.paint(c.line([(x1 - 3, y0 + 3), (x0 + 3, y1 - 3)], 2.0), shade(rgb, 0.7))
    c.paint(art.subtract(c.rrect((x0, y0, x1, y1), 2), c.rrect((x0 + 3, y0 + 3, x1 - 3, y1 - 3), 1)), shade(rgb, 0.78))


def _barrel_obj(c, cx, cy, r, hgt, rgb):
    c.part(art.union(c.polygon(ellipse_pts(cx, cy, r, r * 0.4)), c.rrect((cx - r, cy - hgt, cx + r, cy), 2),
                     c.polygon(ellipse_pts(cx, cy - hgt, r, r * 0.4))), rgb, soft=0.25, gloss=0.3)
    for y in (cy - hgt * 0.25, cy - hgt * 0.75):
        c.paint(c.line([(cx - r, y), (cx + r, y)], 1.6), (70, 70, 80))
    c.part(c.polygon(ellipse_pts(cx, cy - hgt, r * 0.92, r * 0.36)), shade(rgb, 0.8), line=0.6, soft=0.3)


def _log(c, x0, x1, cy, r, rgb):
    c.part(art.union(c.rrect((x0, cy - r, x1, cy + r), r * 0.6)), rgb, soft=0.35, gloss=0.2)
    for x in range(int(x0 + 6), int(x1 - 10), 9):
        c.paint(c.line([(x, cy - r * 0.5), (x + 6, cy - r * 0.3)], 1.0), shade(rgb, 0.65))
    c.part(c.polygon(ellipse_pts(x1 - r * 0.5, cy, r * 0.55, r)), (222, 186, 130), line=1.0, soft=0.4)
    c.paint(c.ring(x1 - r * 0.5, cy, r * 0.35, 0.8), (170, 130, 80))


def _bush(c, cx, cy, r, rng, rgb, berries=None):
    for k in range(7):
        a = TAU * k / 7
        x, y = cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.35 - r * 0.3
        c.part(c.circle(x, y, r * 0.48), shade(rgb, rng.uniform(0.9, 1.1)), soft=0.4, gloss=0.2)
    c.part(c.circle(cx, cy - r * 0.55, r * 0.5), shade(rgb, 1.1), soft=0.4, gloss=0.25)
    if berries:
        for k in range(6):
            c.part(c.circle(cx + rng.uniform(-r * 0.6, r * 0.6), cy - r * rng.uniform(0.1, 0.9), 2.2), berries, line=0.7,
                   gloss=0.9)


def obstacle(w, h, kind, fp):
    """Destructible obstacles: odd kinds fill one cell, 2/6/10/14 two side by side, 4/8/12/16
    a square of four. Things that can be broken up: rubble, crates, barrels, bushes, logs,
    carts, sheds, wrecks (the lasting shadow obstacle is a standing stone instead)."""
    c = Canvas(w, h)
    rng = random.Random(kind * 17)
    if fp == 4:
        c.shadow((w * 0.14, h * 0.72, w * 0.86, h * 0.92), alpha=80, blur=4)
    else:
        c.shadow((w * 0.16, h * 0.70, w * 0.84, h * 0.90), alpha=80, blur=3)
    if fp == 1:
        cx, cy = w / 2, h * 0.66
        pick = (kind // 2) % 8
        if pick == 0:    # a heap of broken stone
            _rubble(c, cx, cy, 24, rng, (150, 142, 132))
        elif pick == 1:  # crates
            _crate(c, 14, 34, 46, 66, (178, 130, 76))
            _crate(c, 38, 40, 66, 68, (164, 118, 70))
            _crate(c, 26, 16, 54, 44, (188, 140, 84))
        elif pick == 2:  # barrels
            _barrel_obj(c, 28, 66, 12, 26, (150, 98, 60))
            _barrel_obj(c, 52, 68, 12, 24, (140, 90, 56))
            _barrel_obj(c, 40, 52, 11, 22, (160, 106, 64))
        elif pick == 3:  # a thorny bush
            _bush(c, cx, cy + 4, 28, rng, (70, 130, 60), (220, 50, 60))
        elif pick == 4:  # a tree stump
            c.part(art.union(c.rrect((20, 34, 60, 66), 8), c.polygon(ellipse_pts(40, 66, 22, 7))), (126, 86, 54), soft=0.3)
            c.part(c.polygon(ellipse_pts(40, 34, 20, 7)), (214, 176, 120), line=1.0, soft=0.4)
            for rr in (13, 7):
                ring = art.subtract(c.polygon(ellipse_pts(40, 34, rr, rr * 0.35)),
                                    c.polygon(ellipse_pts(40, 34, rr - 1.2, (rr - 1.2) * 0.35)))
                c.paint(ring, (160, 120, 76))
            c.part(c.polygon([(18, 58), (8, 70), (24, 64)]), (116, 80, 50), line=0.9)
        elif pick == 5:  # a sack pile
            for x, y, rr in ((26, 62, 14), (52, 62, 14), (40, 44, 14)):
                c.part(c.polygon(ellipse_pts(x, y, rr, rr * 0.8)), (206, 186, 140), soft=0.4, gloss=0.15)
                c.paint(c.line([(x - 4, y - rr * 0.7), (x + 4, y - rr * 0.7)], 1.4), (140, 110, 70))
        elif pick == 6:  # a crystal cluster
            for dx, hh in ((-12, 28), (0, 40), (12, 30), (-4, 22), (7, 20)):
                x = cx + dx
                c.part(c.polygon([(x - 6, cy + 4), (x - 4, cy - hh + 6), (x, cy - hh), (x + 4, cy - hh + 6), (x + 6, cy + 4)]),
                       (150, 110, 220), soft=0.3, gloss=0.9)
        else:            # a broken cart wheel and planks
            c.part(c.rrect((12, 52, 68, 62), 2), (160, 116, 70), soft=0.2)
            c.part(c.rrect((18, 42, 58, 51), 2), (176, 128, 78), soft=0.2)
            c.part(c.ring(44, 40, 16, 4), (120, 84, 52), soft=0.3)
            for a in range(0, 360, 60):
                c.paint(c.line([(44, 40), (44 + 13 * math.cos(math.radians(a)), 40 + 13 * math.sin(math.radians(a)))], 2),
                        (120, 84, 52))
    elif fp == 2:
        cy = h * 0.66
        pick = (kind // 4) % 4
        if pick == 0:    # a fallen log
            _log(c, 14, 146, cy, 15, (140, 96, 60))
            c.part(c.polygon([(60, cy - 12), (52, cy - 30), (66, cy - 14)]), (120, 84, 52), line=0.9)
        elif pick == 1:  # a broken wagon
            c.part(c.rrect((22, 24, 138, 58), 4), (170, 120, 70), soft=0.15, gloss=0.2)
            for x in range(30, 136, 16):
                c.paint(c.line([(x, 26), (x, 56)], 1.2), (120, 84, 50))
            for x in (40, 118):
                c.part(c.ring(x, 62, 13, 4), (96, 70, 46), soft=0.3)
                c.part(c.circle(x, 62, 3), (96, 70, 46))
            c.part(c.line([(138, 44), (156, 34)], 4), (140, 100, 60))
        elif pick == 2:  # a tumbled stone wall
            for k in range(7):
                x = 18 + k * 19
                c.part(c.rrect((x, cy - 22 + (k % 2) * 4, x + 22, cy + 6), 3), (156, 150, 140), soft=0.2, gloss=0.1)
            for k in range(4):
                x = 28 + k * 30
                c.part(c.rrect((x, cy - 38 + (k % 2) * 6, x + 22, cy - 18), 3), (166, 160, 150), soft=0.2, gloss=0.1)
        else:            # hay bales
            for x in (20, 82):
                c.part(c.rrect((x, cy - 30, x + 56, cy + 6), 8), (226, 190, 90), soft=0.25, gloss=0.15)
                for yy in range(int(cy - 24), int(cy + 2), 6):
                    c.paint(c.line([(x + 6, yy), (x + 50, yy + 1)], 0.9), (180, 140, 60))
                c.paint(c.line([(x + 18, cy - 30), (x + 18, cy + 6)], 1.6), (140, 90, 50))
                c.paint(c.line([(x + 38, cy - 30), (x + 38, cy + 6)], 1.6), (140, 90, 50))
    else:
        pick = (kind // 4) % 4
        if pick == 1:    # a big old tree
            c.part(c.rrect((68, 84, 92, 140), 6), (120, 82, 50), soft=0.3)
            _bush(c, 80, 86, 64, rng, (70, 140, 66))
        elif pick == 2:  # a ruined shed
            c.part(c.rrect((26, 60, 134, 138), 3), (176, 150, 120), soft=0.15)
            c.part(c.polygon([(14, 66), (80, 20), (146, 66), (120, 70), (96, 52), (60, 76)]), (160, 70, 50), soft=0.2)
            c.part(c.rrect((64, 92, 96, 138), 2), (90, 60, 40))
            _rubble(c, 120, 126, 18, rng, (176, 150, 120))
        elif pick == 3:  # a rock formation
            for x, y, rr in ((52, 104, 40), (104, 110, 34), (78, 70, 36), (120, 76, 22)):
                c.part(c.polygon(reg(x, y, rr, 7, rng.random(), 0.8)), (140, 134, 126), soft=0.3, gloss=0.15)
            for x, y in ((60, 80), (96, 100)):
                c.paint(c.line([(x, y), (x + 10, y + 8), (x + 6, y + 20)], 1.2), (90, 86, 82))
        else:            # a wrecked machine
            c.part(c.rrect((20, 70, 140, 130), 8), (120, 126, 136), soft=0.2, gloss=0.3)
            c.part(c.rrect((44, 40, 112, 80), 6), (140, 146, 156), soft=0.3, gloss=0.3)
            c.part(c.line([(104, 58), (150, 40)], 8), (96, 100, 110))
            for x in (40, 80, 120):
                c.part(c.circle(x, 132, 12), (60, 60, 68))
            c.paint(c.line([(60, 90), (74, 104), (70, 118)], 2), (60, 60, 68))
    c.outline(1.6)
    return c.image()


def standing_stone(w, h):
    """The shadow obstacle: a mossy standing stone that never breaks."""
    c = Canvas(w, h)
    c.shadow((12, 56, 68, 74), alpha=120, blur=3)
    c.part(c.polygon([(20, 66), (16, 30), (26, 10), (44, 6), (58, 18), (62, 52), (58, 68)]), (112, 110, 118), soft=0.25,
           gloss=0.15)
    c.lit(c.polygon([(22, 60), (20, 34), (30, 16), (36, 20), (30, 40), (32, 62)]), (130, 128, 136), soft=0.4)
    for x, y, r in ((24, 58, 7), (52, 62, 6), (36, 64, 5)):
        c.lit(c.circle(x, y, r), (90, 140, 70), soft=0.4)
    c.paint(c.line([(40, 16), (46, 30), (42, 44)], 1.2), (70, 68, 76))
    c.outline(1.6)
    return c.image()


def home(w, h, stage):
    """The player's castle, stage 1 whole to stage 10 a ruin."""
    c = Canvas(w, h)
    d = (stage - 1) / 9.0
    rng = random.Random(stage)
    wall = mix((206, 196, 180), (130, 120, 110), d * 0.6)
    roof = mix((60, 100, 200), (70, 70, 80), d)
    c.shadow((8, h - 26, w - 8, h - 6), alpha=110, blur=3)
    keep = (26, 30, 70, 84)
    parts = []
    for x in (10, 66):  # two towers
        hh = 22 if stage < 8 or x == 10 else 40
        c.part(c.rrect((x, hh, x + 20, 86), 2), wall, soft=0.15, gloss=0.1)
        for k in range(3):
            if stage >= 6 and k == 2 and x == 66:
                continue
            c.part(c.rrect((x + k * 7, hh - 6, x + k * 7 + 5, hh + 1), 1), wall, line=0.9, soft=0.2)
        if stage < 9 or x == 10:
            c.part(c.polygon([(x - 3, hh - 5), (x + 10, hh - 22 + 8 * d), (x + 23, hh - 5)]), roof, soft=0.25, gloss=0.3)
        parts.append((x, hh))
    c.part(c.rrect(keep, 2), shade(wall, 1.05), soft=0.12, gloss=0.1)
    for k in range(5):  # battlements
        if stage >= 7 and k in (1, 3):
            continue
        c.part(c.rrect((26 + k * 9.5, 24, 26 + k * 9.5 + 6, 31), 1), wall, line=0.9, soft=0.2)
    c.part(art.union(c.rrect((40, 58, 56, 84), 1), c.circle(48, 58, 8)), (92, 62, 40) if stage < 10 else (40, 30, 30),
           soft=0.2)
    if stage < 10:
        c.paint(c.line([(48, 50), (48, 84)], 1.0), (60, 40, 26))
        c.part(c.line([(48, 12), (48, 30)], 1.6), (90, 70, 50))  # flag pole and flag
        flag = [(48, 12), (62 - 6 * d, 15 + 4 * d), (48, 19)]
        c.part(c.polygon(flag), mix((220, 50, 50), (90, 60, 60), d), line=0.8)
    for x, y in ((34, 40), (62, 40), (18, 40), (74, 44)):  # windows
        c.paint(c.rrect((x - 2, y - 4, x + 2, y + 3), 1.5), (50, 40, 40))
    for k in range(stage - 1):  # cracks grow with the damage
        x, y = rng.uniform(14, 80), rng.uniform(34, 78)
        pts = [(x, y)]
        for _ in range(3):
            pts.append((pts[-1][0] + rng.uniform(-6, 6), pts[-1][1] + rng.uniform(2, 7)))
        c.paint(c.line(pts, 1.1), (60, 50, 44))
    if stage >= 5:  # smoke, then fire
        for k in range(stage - 4):
            x = 20 + k * 12
            c.lit(c.circle(x, 16 - k % 2 * 4, 5 + k), (90, 86, 90), soft=0.5, alpha=170)
    if stage >= 8:
        for x in (30, 60):
            c.glow(c.circle(x, 46, 6), (255, 140, 40), 3, 200)
            c.paint(c.polygon([(x - 5, 52), (x, 36), (x + 5, 52)]), (255, 200, 80))
    if stage == 10:
        _rubble(c, 48, 84, 22, rng, (150, 140, 128))
    c.outline(1.6)
    return c.image()


def signpost(w, h):
    """The start sign: a banner on a post pointing along the road (no text: it is shown
    mirrored when the road runs left, and stands for the enemy's base in attack levels)."""
    c = Canvas(w, h)
    c.shadow((14, h - 12, 46, h - 2), alpha=110, blur=2)
    c.part(c.rrect((26, 8, 32, h - 6), 2), (128, 90, 56), soft=0.3)
    c.part(c.polygon(ellipse_pts(29, 8, 4, 4)), (246, 200, 70), line=0.9, gloss=0.8)
    flag = [(32, 12), (58, 12), (74, 22), (58, 32), (32, 32)]
    c.part(c.polygon(flag), (220, 60, 50), soft=0.25, gloss=0.4)
    c.paint(c.polygon([(40, 16), (54, 22), (40, 28), (44, 22)]), (255, 236, 160))
    c.part(c.rrect((18, h - 16, 40, h - 8), 2), (110, 78, 50), line=0.9, soft=0.3)
    c.outline(1.5)
    return c.image()


def arrow(w, h, direction, rgb):
    """A start arrow (pointing right; the game mirrors it) or the upgrade mark (up)."""
    c = Canvas(w, h)
    if direction == "right":
        pts = [(w * 0.12, h * 0.14), (w * 0.9, h * 0.5), (w * 0.12, h * 0.86), (w * 0.34, h * 0.5)]
    else:
        pts = [(w * 0.18, h * 0.62), (w * 0.5, h * 0.12), (w * 0.82, h * 0.62), (w * 0.64, h * 0.62), (w * 0.64, h * 0.9),
               (w * 0.36, h * 0.9), (w * 0.36, h * 0.62)]
    m = c.polygon(pts)
    c.glow(m, rgb, w * 0.06, 180)
    c.part(m, rgb, line=1.2, soft=0.3, gloss=0.7)
    return c.image()


def coin(w, h, frame):
    """The spinning coin, frames 1-4 (full, turned, edge-on, turned back)."""
    c = Canvas(w, h)
    squash = abs(math.cos((frame - 1) * math.pi / 4))
    rx = max(w * 0.08, w * 0.44 * squash)
    c.part(c.polygon(ellipse_pts(w / 2, h / 2, rx, h * 0.44)), (232, 170, 40), line=1.2, soft=0.2)
    c.lit(c.polygon(ellipse_pts(w / 2, h / 2, rx * 0.78, h * 0.34)), (250, 208, 70), soft=0.4, gloss=0.9)
    if squash > 0.4:
        c.paint(c.polygon([(w / 2 + x * squash, y) for x, y in star_pts(0, h / 2, h * 0.2, 0.45)]), (200, 140, 30))
    return c.image()


def material(w, h, kind, big):
    """The five workshop materials: powder, steel, ore, wood, plan."""
    from manifest import MATERIALS
    word, text, rgb, form = MATERIALS[kind]
    c = Canvas(w, h)
    cx, cy = w / 2, h * (0.42 if big else 0.5)
    r = min(w, h) * (0.30 if big else 0.38)
    if form == "flask":
        c.part(art.union(c.circle(cx, cy + r * 0.2, r * 0.8), c.rrect((cx - r * 0.25, cy - r, cx + r * 0.25, cy - r * 0.3), 3)),
               (230, 240, 250), soft=0.3, gloss=0.9)
        c.lit(c.polygon(ellipse_pts(cx, cy + r * 0.35, r * 0.68, r * 0.55)), rgb, soft=0.4, gloss=0.5)
        c.part(c.rrect((cx - r * 0.32, cy - r * 1.12, cx + r * 0.32, cy - r * 0.9), 2), (150, 100, 60), line=0.9)
    elif form == "ingot":
        top = [(cx - r * 0.6, cy - r * 0.35), (cx + r * 0.6, cy - r * 0.35), (cx + r, cy + r * 0.3), (cx - r, cy + r * 0.3)]
        c.part(c.polygon(top + [(cx + r, cy + r * 0.55), (cx - r, cy + r * 0.55)]), shade(rgb, 0.8), soft=0.1)
        c.part(c.polygon(top), rgb, soft=0.2, gloss=0.9)
    elif form == "gem":
        c.part(c.polygon(reg(cx, cy, r, 6, math.pi / 2)), rgb, soft=0.2, gloss=0.9)
        c.lit(c.polygon(reg(cx, cy - r * 0.1, r * 0.5, 6, math.pi / 2)), shade(rgb, 1.4), soft=0.4, gloss=0.9)
    elif form == "log":
        c.part(c.rrect((cx - r, cy - r * 0.45, cx + r * 0.6, cy + r * 0.45), r * 0.4), rgb, soft=0.35)
        c.part(c.polygon(ellipse_pts(cx + r * 0.6, cy, r * 0.32, r * 0.45)), (222, 186, 130), line=1.0, soft=0.4)
        c.paint(c.ring(cx + r * 0.6, cy, r * 0.2, 1.0), (170, 130, 80))
    else:  # scroll
        c.part(c.rrect((cx - r * 0.8, cy - r * 0.7, cx + r * 0.8, cy + r * 0.7), 3), (240, 230, 204), soft=0.15)
        for y in (cy - r * 0.75, cy + r * 0.75):
            c.part(c.rrect((cx - r * 0.95, y - r * 0.14, cx + r * 0.95, y + r * 0.14), r * 0.14), (200, 170, 120))
        for k in range(3):
            y = cy - r * 0.32 + k * r * 0.32
            c.paint(c.line([(cx - r * 0.5, y), (cx + r * 0.5, y)], 1.6), rgb)
    c.outline(1.4)
    if big:
        c.text(text, (0, h * 0.78, w, h * 0.98), (255, 255, 255))
    return c.image()


def towerpicture(w, h, t):
    """The workshop's picture of a tower type: its top level, whole (type 1 on its base)."""
    tw = tower(w, h, t, 3, 4 if t in (1, 2, 3, 5) else 0)
    if t != 1:
        return tw
    base = towerbase(w, h)
    base.alpha_composite(tw)
    return base
