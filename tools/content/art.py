# The drawing kit of the stand-in art: every picture is drawn on a canvas SS times its size
# and reduced by area averaging, so edges are anti-aliased. One light (from the top left),
# one outline colour and one way of shading (a soft dome over each part's shape) give all
# sprites the same look.
import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (34, 26, 38)  # outlines and dark details
LIGHT = np.array([-0.45, -0.62, 0.64])
LIGHT = LIGHT / np.linalg.norm(LIGHT)
_fonts = {}


def font(size):
    size = max(4, int(size))
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT, size)
    return _fonts[size]


def clamp8(v):
    return max(0, min(255, int(round(v))))


def shade(rgb, k):
    """Lighter (k > 1) or darker (k < 1), keeping the hue."""
    if k >= 1:
        return tuple(clamp8(c + (255 - c) * (k - 1)) for c in rgb[:3])
    return tuple(clamp8(c * k) for c in rgb[:3])


def mix(a, b, t):
    return tuple(clamp8(x + (y - x) * t) for x, y in zip(a[:3], b[:3]))


def hsv(h, s, v):
    import colorsys
    return tuple(clamp8(c * 255) for c in colorsys.hsv_to_rgb(h % 1.0, s, v))


def luminance(rgb):
    """Relative luminance, as contrast ratios use it."""
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Canvas:
    """A w x h picture drawn SS times larger. Coordinates are in final pixels (floats), or,
    with a zoom, in units that many times smaller about the point `about` (what is drawn
    grows about it; lines, blurs and letters grow alike)."""

    def __init__(self, w, h, ss=None, zoom=1.0, about=(0.0, 0.0)):
        if ss is None:  # large pictures need less: their edges are long and gentle
            ss = SS if max(w, h) <= 256 else 3 if max(w, h) <= 512 else 2
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
        self.ss = ss * zoom if zoom != 1 else ss  # drawing pixels per unit
        self.ox, self.oy = about[0] * (1 - zoom) * ss, about[1] * (1 - zoom) * ss

    # ---- masks (L images at the drawing size)
    def _p(self, pts):
        return [(x * self.ss + self.ox, y * self.ss + self.oy) for x, y in pts]

    def _box(self, box):
        x0, y0, x1, y1 = box
        return (x0 * self.ss + self.ox, y0 * self.ss + self.oy, x1 * self.ss + self.ox, y1 * self.ss + self.oy)

    def blank(self):
        return Image.new("L", self.img.size, 0)

    def ellipse(self, box):
        m = self.blank()
        x0, y0, x1, y1 = self._box(box)
        ImageDraw.Draw(m).ellipse((x0, y0, x1, y1), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def polygon(self, pts):
        m = self.blank()
        ImageDraw.Draw(m).polygon(self._p(pts), fill=255)
        return m

    def rrect(self, box, radius):
        m = self.blank()
        x0, y0, x1, y1 = self._box(box)
        ImageDraw.Draw(m).rounded_rectangle((x0, y0, x1, y1), radius=max(0, radius * self.ss), fill=255)
        return m

    def line(self, pts, width, round_ends=True):
        m = self.blank()
        d = ImageDraw.Draw(m)
        p = self._p(pts)
        d.line(p, fill=255, width=max(1, int(width * self.ss)), joint="curve")
        if round_ends:
            r = width * self.ss / 2
            for x, y in (p[0], p[-1]):
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        return m

    def ring(self, cx, cy, r, width):
        m = self.circle(cx, cy, r)
        return subtract(m, self.circle(cx, cy, r - width))

    # ---- painting
    def _region(self, mask, pad):
        """The mask's bounding box grown by pad, inside the canvas; None when empty."""
        box = mask.getbbox()
        if not box:
            return None
        W, H = self.img.size
        return (max(0, box[0] - pad), max(0, box[1] - pad), min(W, box[2] + pad), min(H, box[3] + pad))

    def paint(self, mask, rgb, alpha=255):
        """Flat fill of the mask."""
        box = self._region(mask, 0)
        if not box:
            return
        m = mask.crop(box)
        layer = Image.new("RGBA", m.size, tuple(rgb[:3]) + (0,))
        layer.putalpha(m if alpha == 255 else m.point(lambda v: v * alpha // 255))
        self.img.alpha_composite(layer, box[:2])

    def lit(self, mask, rgb, soft=0.22, gloss=0.35, alpha=255, flat=False):
        """The mask filled with rgb and shaded as a soft dome lit from the top left; `soft`
        is the bevel's width as a share of the part's smaller side."""
        full = mask.getbbox()
        if not full:
            return
        bw, bh = full[2] - full[0], full[3] - full[1]
        radius = max(1.0, soft * min(bw, bh))
        box = self._region(mask, int(radius * 3) + 2)
        m = mask.crop(box)
        a = np.asarray(m, dtype=np.float32) / 255.0
        hgt = np.asarray(m.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float32) / 255.0
        gy, gx = np.gradient(hgt)
        k = radius * (0.9 if not flat else 0.4)
        nx, ny = -gx * k, -gy * k
        n = np.sqrt(nx * nx + ny * ny + 1.0)
        lam = (nx * LIGHT[0] + ny * LIGHT[1] + LIGHT[2]) / n
        # a little darker towards the bottom of the part: volume
        ys = (np.arange(a.shape[0], dtype=np.float32)[:, None] + box[1] - full[1]) / max(1, bh)
        body = 0.50 + 0.62 * lam - 0.10 * np.clip(ys, 0, 1)
        shine = gloss * np.clip((lam - 0.78) / 0.22, 0, 1) ** 2
        base = np.array(rgb[:3], dtype=np.float32)
        col = base[None, None, :] * body[..., None] + 255 * shine[..., None]
        out = np.dstack([np.clip(col, 0, 255), a * alpha]).astype(np.uint8)
        self.img.alpha_composite(Image.fromarray(out, "RGBA"), box[:2])

    def part(self, mask, rgb, line=1.2, line_rgb=None, **lit):
        """One part of a sprite: a thin dark line around it (over what lies below), then the
        shaded fill."""
        if line:
            self.paint(dilate(mask, line * self.ss), line_rgb or shade(rgb, 0.32))
        self.lit(mask, rgb, **lit)

    def gradient(self, mask, top, bottom, alpha=255, horizontal=False):
        box = mask.getbbox()
        if not box:
            return
        h, w = self.img.size[1], self.img.size[0]
        if horizontal:
            t = (np.arange(w, dtype=np.float32)[None, :] - box[0]) / max(1, box[2] - box[0])
            t = np.broadcast_to(t, (h, w))
        else:
            t = (np.arange(h, dtype=np.float32)[:, None] - box[1]) / max(1, box[3] - box[1])
            t = np.broadcast_to(t, (h, w))
        t = np.clip(t, 0, 1)[..., None]
        col = np.array(top[:3], np.float32) * (1 - t) + np.array(bottom[:3], np.float32) * t
        a = np.asarray(mask, dtype=np.float32) * (alpha / 255.0)
        out = np.dstack([col, a]).astype(np.uint8)
        self.img.alpha_composite(Image.fromarray(out, "RGBA"))

    def outline(self, width=2.2, rgb=INK, alpha=255):
        """A line of `width` pixels around everything drawn so far, drawn under it."""
        a = self.img.getchannel("A")
        grown = dilate(a, width * self.ss)
        under = Image.new("RGBA", self.img.size, tuple(rgb[:3]) + (0,))
        under.putalpha(grown if alpha == 255 else grown.point(lambda v: v * alpha // 255))
        under.alpha_composite(self.img)
        self.img = under

    def shadow(self, box, alpha=90, blur=3.0):
        """A soft dark patch under the sprite (drawn first)."""
        m = self.ellipse(box).filter(ImageFilter.GaussianBlur(blur * self.ss))
        self.paint(m, (0, 0, 0), alpha)

    def glow(self, mask, rgb, radius, alpha=200):
        m = mask.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.paint(m, rgb, alpha)

    def text(self, text, box, rgb, stroke=None, stroke_rgb=INK, max_size=200, lines=None):
        """Text centred in box as large as fits (given line breaks with '|')."""
        ink = draw_text(self.img, text, self._box(box), rgb, self.ss, stroke, stroke_rgb, max_size * self.ss, lines)
        if ink:
            px = self.img.size[0] / self.w  # the picture's pixels, not the drawing's units
            AREAS.append(("text",) + tuple(v / px for v in ink))

    def window(self, box):
        """Names the open middle of a frame, where what it holds shows."""
        px = self.img.size[0] / self.w
        AREAS.append(("window",) + tuple(v / px for v in self._box(box)))

    def image(self, out=None):
        """The picture at its size, or at out = (w, h) when that divides the drawing size
        (a picture drawn in one size's units and shown larger)."""
        ow, oh = out or (self.w, self.h)
        s = self.img.size[0] // ow
        assert s * ow == self.img.size[0] and s * oh == self.img.size[1], (self.img.size, out)
        if s == 1:
            return self.img
        # area averaging of premultiplied colour keeps the edges clean
        arr = np.asarray(self.img, dtype=np.float32)
        a = arr[..., 3:4] / 255.0
        pre = np.concatenate([arr[..., :3] * a, a * 255.0], axis=2)
        pre = pre.reshape(oh, s, ow, s, 4).mean(axis=(1, 3))
        alpha = pre[..., 3:4]
        rgb = np.where(alpha > 0, pre[..., :3] / np.maximum(alpha, 1e-6) * 255.0, 0)
        out = np.concatenate([rgb, alpha], axis=2)
        return Image.fromarray(np.clip(np.round(out), 0, 255).astype(np.uint8), "RGBA")


def subtract(a, b):
    return Image.fromarray(np.clip(np.asarray(a, np.int16) - np.asarray(b, np.int16), 0, 255).astype(np.uint8), "L")


def union(*ms):
    out = np.zeros(np.asarray(ms[0]).shape, np.uint8)
    for m in ms:
        out = np.maximum(out, np.asarray(m))
    return Image.fromarray(out, "L")


def intersect(a, b):
    return Image.fromarray(np.minimum(np.asarray(a), np.asarray(b)), "L")


def dilate(mask, px):
    """The mask grown by about px pixels, round at the corners and soft at the edge."""
    if px <= 0:
        return mask
    box = mask.getbbox()
    if not box:
        return mask
    pad = int(px * 2) + 2
    W, H = mask.size
    box = (max(0, box[0] - pad), max(0, box[1] - pad), min(W, box[2] + pad), min(H, box[3] + pad))
    m = mask.crop(box)
    b = np.asarray(m.filter(ImageFilter.GaussianBlur(px / 1.7)), np.float32) / 255.0
    g = np.clip((b - 0.04) / 0.10, 0, 1)
    grown = Image.fromarray((np.maximum(g, np.asarray(m, np.float32) / 255) * 255).astype(np.uint8), "L")
    out = Image.new("L", mask.size, 0)
    out.paste(grown, box[:2])
    return out


# ---------------------------------------------------------------- areas

# What the pictures drawn since the last take_areas() hold, as (kind, x0, y0, x1, y1) in
# picture pixels from the top-left: "text" where letters are inked, "window" where a frame
# is open. Every canvas of a picture has the picture's size, so the boxes add up as drawn.
AREAS = []


def take_areas(w, h):
    """The areas recorded since the last call, cut to a w x h picture and turned to
    whole-pixel (kind, x, y, width, height) boxes from the bottom-left, as the game's
    coordinates run."""
    out = []
    for kind, x0, y0, x1, y1 in AREAS:
        x0, y0 = max(0, math.floor(x0)), max(0, math.floor(y0))
        x1, y1 = min(w, math.ceil(x1)), min(h, math.ceil(y1))
        if x1 > x0 and y1 > y0:
            out.append((kind, x0, h - y1, x1 - x0, y1 - y0))
    AREAS.clear()
    return out


# ---------------------------------------------------------------- text

def _fit(d, lines, bw, bh, max_size, stroke_k):
    size = int(min(max_size, max(6, bh / len(lines) * 0.82)))
    while size > 6:
        f = font(size)
        sw = 2 * size * stroke_k
        if max(d.textlength(t, font=f) for t in lines) + sw <= bw * 0.94 and size * 1.16 * len(lines) <= bh:
            break
        size -= 1
    return size


def wrappings(text):
    """The text as given ('|' breaks lines), or, without breaks, split into 1-3 lines of
    balanced length at spaces."""
    if "|" in text or " " not in text:
        return [text.split("|")]
    words = text.split()
    out = [[text]]
    for n in (2, 3):
        if len(words) < n:
            break
        per = len(text) / n
        lines, cur = [], []
        for w in words:
            if cur and len(" ".join(cur + [w])) > per * 1.15 and len(lines) < n - 1:
                lines.append(" ".join(cur))
                cur = []
            cur.append(w)
        lines.append(" ".join(cur))
        out.append(lines)
    return out


def draw_text(img, text, box, rgb, ss=1, stroke=None, stroke_rgb=INK, max_size=200, lines=None):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    if stroke is None:  # light text gets a dark edge, dark text stands on light ground as it is
        stroke = 0.09 if sum(rgb[:3]) > 300 else 0.0
    options = [lines] if lines else wrappings(text)
    size, ls = max((_fit(d, o, bw, bh, max_size, stroke), o) for o in options)
    f = font(size)
    sw = int(round(size * stroke))
    total = size * 1.16 * len(ls)
    y = y0 + (bh - total) / 2
    ink = None  # the inked box of every line, edges included
    for t in ls:
        tw = d.textlength(t, font=f)
        x = x0 + (bw - tw) / 2
        if sw:
            d.text((x, y), t, font=f, fill=tuple(stroke_rgb[:3]) + (255,), stroke_width=sw,
                   stroke_fill=tuple(stroke_rgb[:3]) + (255,))
        d.text((x, y), t, font=f, fill=tuple(rgb[:3]) + (255,))
        b = d.textbbox((x, y), t, font=f, stroke_width=sw)
        if b[2] > b[0] and b[3] > b[1]:
            ink = b if ink is None else (min(ink[0], b[0]), min(ink[1], b[1]), max(ink[2], b[2]), max(ink[3], b[3]))
        y += size * 1.16
    return ink


# ---------------------------------------------------------------- textures

def periodic_noise(w, h, seed, octaves=((4, 1.0), (8, 0.5), (16, 0.25)), period=None):
    """Smooth noise, about -1 .. 1, that repeats every period = (pw, ph) pixels (by default
    the picture's size, so that the picture tiles seamlessly)."""
    rng = random.Random(seed)
    pw, ph = period or (w, h)
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    out = np.zeros((h, w), np.float32)
    total = 0.0
    for freq, amp in octaves:
        for _ in range(3):
            fx, fy = rng.randint(-freq, freq), rng.randint(-freq, freq)
            if fx == 0 and fy == 0:
                fx = freq
            ph0 = rng.random() * 2 * math.pi
            out += amp * np.sin(2 * math.pi * (fx * x / pw + fy * y / ph) + ph0)
            total += amp
    return out / total * 1.8


def textured(w, h, rgb, seed, amount=0.10, octaves=None, period=None):
    """A flat colour with soft wrap-around mottling."""
    n = periodic_noise(w, h, seed, octaves or ((3, 1.0), (6, 0.6), (12, 0.35), (24, 0.2)), period)
    col = np.array(rgb[:3], np.float32)[None, None, :] * (1 + amount * n[..., None])
    return Image.fromarray(np.dstack([np.clip(col, 0, 255), np.full((h, w), 255, np.float32)]).astype(np.uint8), "RGBA")
