# Painters for the stand-in art: one function per look kind of manifest.py.
# Each takes (w, h, *args) and returns an RGBA image of exactly w x h.
import math

from PIL import Image, ImageDraw, ImageFont

from manifest import ENEMY_SHAPES, MATERIALS, SIDE_FACES_LEFT, TOWER_LOOK

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
_fonts = {}


def font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT, size)
    return _fonts[size]


def new(w, h, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), fill)


def shade(rgb, k):
    return tuple(max(0, min(255, int(c * k))) for c in rgb[:3])


def _fit(d, lines, bw, bh, max_size):
    size = min(max_size, max(6, int(bh / len(lines) * 0.8)))
    while size > 6:
        f = font(size)
        if max(d.textlength(t, font=f) for t in lines) <= bw * 0.92 and size * 1.15 * len(lines) <= bh:
            break
        size -= 1
    return size


def _wrappings(text):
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


def text_in(img, text, box, rgb, outline=True, max_size=200):
    """Centres text in box as large as fits, wrapping long text onto up to three lines."""
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    bw, bh = x1 - x0, y1 - y0
    size, lines = max((_fit(d, ls, bw, bh, max_size), ls) for ls in _wrappings(text))
    f = font(size)
    total = size * 1.15 * len(lines)
    y = y0 + (bh - total) / 2
    for t in lines:
        tw = d.textlength(t, font=f)
        x = x0 + (bw - tw) / 2
        if outline and sum(rgb[:3]) > 300:  # dark text stands on light ground unoutlined
            d.text((x, y), t, font=f, fill=(0, 0, 0, 255), stroke_width=max(1, size // 12),
                   stroke_fill=(0, 0, 0, 255))
        d.text((x, y), t, font=f, fill=tuple(rgb) + (255,))
        y += size * 1.15


def polygon(cx, cy, r, n, rot=0.0):
    return [(cx + r * math.cos(rot + 2 * math.pi * i / n),
             cy - r * math.sin(rot + 2 * math.pi * i / n)) for i in range(n)]


def shape(d, kind, cx, cy, r, fill, outline=(0, 0, 0, 255), width=2):
    fill = tuple(fill) + (255,) if len(fill) == 3 else fill
    if kind == "circle" or kind == "blob":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline, width=width)
    elif kind == "square":
        d.rectangle((cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.85), fill=fill,
                    outline=outline, width=width)
    elif kind == "ring":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline, width=width)
        d.ellipse((cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45),
                  fill=(30, 20, 40, 255), outline=outline, width=width)
    elif kind == "cross":
        a = r * 0.38
        pts = [(cx - a, cy - r), (cx + a, cy - r), (cx + a, cy - a), (cx + r, cy - a),
               (cx + r, cy + a), (cx + a, cy + a), (cx + a, cy + r), (cx - a, cy + r),
               (cx - a, cy + a), (cx - r, cy + a), (cx - r, cy - a), (cx - a, cy - a)]
        d.polygon(pts, fill=fill, outline=outline, width=width)
    elif kind == "star":
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            ang = math.pi / 2 + math.pi * i / 5
            pts.append((cx + rr * math.cos(ang), cy - rr * math.sin(ang)))
        d.polygon(pts, fill=fill, outline=outline, width=width)
    else:
        n, rot = {"triangle": (3, math.pi / 2), "diamond": (4, math.pi / 2),
                  "pentagon": (5, math.pi / 2), "hexagon": (6, 0.0),
                  "octagon": (8, math.pi / 8)}[kind]
        d.polygon(polygon(cx, cy, r, n, rot), fill=fill, outline=outline, width=width)


def dots_around(d, cx, cy, ring, n, dot, fill, phase=0.0, outline=None):
    """n dots of radius `dot` evenly on a circle of radius `ring`, turned by `phase`."""
    for k in range(n):
        ang = phase + 2 * math.pi * k / n
        x, y = cx + ring * math.cos(ang), cy - ring * math.sin(ang)
        d.ellipse((x - dot, y - dot, x + dot, y + dot), fill=fill, outline=outline)


# ---------------------------------------------------------------- generic widgets

def button(w, h, text, rgb, pressed):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    base = shade(rgb, 0.6 if pressed else 1.0)
    inset = 3 if pressed else 0
    d.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), radius=min(w, h) // 5,
                        fill=base + (255,), outline=shade(rgb, 0.35) + (255,), width=3)
    d.rounded_rectangle((inset + 5, inset + 5, w - 6 - inset, h // 2), radius=min(w, h) // 6,
                        fill=shade(base, 1.25) + (90,))
    if text:
        text_in(img, text, (inset + 6, inset + 4, w - 6 - inset, h - 4 - inset),
                (255, 255, 255) if not pressed else (215, 215, 215))
    return img


def label(w, h, text, rgb):
    img = new(w, h)
    text_in(img, text, (0, 0, w, h), rgb)
    return img


def panel(w, h, rgb, title):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = max(6, min(w, h) // 10)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=r, fill=shade(rgb, 0.6) + (255,))
    d.rounded_rectangle((4, 4, w - 5, h - 5), radius=r, fill=tuple(rgb) + (240,),
                        outline=shade(rgb, 1.4) + (255,), width=2)
    if title:
        text_in(img, title, (0, 4, w, min(h, 60)), (250, 230, 120))
    return img


def bar(w, h, rgb):
    img = new(w, h, tuple(rgb) + (255,))
    ImageDraw.Draw(img).rectangle((0, 0, w - 1, h - 1), outline=shade(rgb, 0.5) + (255,))
    return img


def strip(w, h, rgb):
    img = new(w, h)
    cw = w / 10
    for k in range(10):
        text_in(img, str(k), (int(k * cw), 0, int((k + 1) * cw), h), rgb, max_size=int(h * 0.9))
    return img


def logo(w, h, text, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, h // 6, w - 1, h - 1 - h // 6), radius=h // 5,
                        fill=shade(rgb, 0.35) + (230,), outline=tuple(rgb) + (255,), width=4)
    r = min(h * 0.28, w * 0.07)
    shape(d, "star", r * 1.5, h / 2, r, (250, 220, 80))
    shape(d, "star", w - r * 1.5, h / 2, r, (250, 220, 80))
    text_in(img, text, (r * 2.7, h // 6, w - r * 2.7, h - h // 6), rgb)
    return img


def bg(w, h, a, b, motif):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line((0, y, w, y), fill=tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,))
    if motif == "hills":
        for k, col in enumerate(((60, 120, 70), (50, 100, 60))):
            pts = [(0, h)] + [(x, h * (0.65 + 0.08 * k) - 40 * math.sin(x / 130 + k * 2))
                              for x in range(0, w + 10, 10)] + [(w, h)]
            d.polygon(pts, fill=col + (255,))
    elif motif in ("stones", "snow"):
        step = 60
        for y in range(0, h, step):
            for x in range(0, w, step):
                jx, jy = (x * 7 + y * 3) % 23, (x * 5 + y * 11) % 19
                c = shade(b, 1.15) if motif == "stones" else (235, 240, 250)
                rr = 6 + (x + y) % 9 if motif == "stones" else 2 + (x * y) % 3
                d.ellipse((x + jx, y + jy, x + jx + rr, y + jy + rr), fill=c + (255,))
    return img


# ---------------------------------------------------------------- battle objects

def tower(w, h, t, level, facing):
    """Tower type t at a level; facing 1..12 turns the barrel (1 right, counter-clockwise),
    0 = no barrel (non-turret types)."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    rgb, kind = TOWER_LOOK[t]
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.30
    d.ellipse((cx - r * 1.35, cy - r * 1.35, cx + r * 1.35, cy + r * 1.35),
              fill=(60, 55, 50, 200))
    shape(d, kind, cx, cy, r * (1.0 + 0.08 * (level - 1)), shade(rgb, 0.8 + 0.12 * level))
    if facing:
        ang = math.radians((facing - 1) * 30)
        length = r * (1.35 + 0.12 * level)
        ex, ey = cx + length * math.cos(ang), cy - length * math.sin(ang)
        d.line((cx, cy, ex, ey), fill=(20, 20, 20, 255), width=int(w * 0.13))
        d.line((cx, cy, ex, ey), fill=shade(rgb, 1.35) + (255,), width=int(w * 0.07))
        d.ellipse((ex - 3, ey - 3, ex + 3, ey + 3), fill=(255, 255, 255, 255))
    # level pips along the bottom
    for i in range(level):
        px = cx + (i - (level - 1) / 2) * w * 0.14
        d.ellipse((px - w * 0.05, h * 0.86 - w * 0.05, px + w * 0.05, h * 0.86 + w * 0.05),
                  fill=(250, 220, 60, 255), outline=(0, 0, 0, 255))
    return img


def towerloop(w, h, t, level, f):
    img = tower(w, h, t, level, 0)
    d = ImageDraw.Draw(img)
    rgb = TOWER_LOOK[t][0]
    dots_around(d, w / 2, h / 2, w * 0.34, 3, 5, shade(rgb, 1.5) + (255,),
                2 * math.pi * (f - 1) / 9, (0, 0, 0, 255))
    return img


def towerbase(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((6, 6, w - 7, h - 7), fill=(90, 80, 70, 255), outline=(40, 35, 30, 255), width=3)
    return img


def towericon(w, h, t, enabled):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=10,
                        fill=(70, 60, 50, 255) if enabled else (70, 70, 70, 255),
                        outline=(20, 20, 20, 255), width=2)
    t_img = tower(int(w * 0.9), int(h * 0.9), t, 1, 4 if t in (1, 2, 3, 5) else 0)
    if not enabled:
        g = t_img.convert("LA").convert("RGBA")
        g.putalpha(t_img.getchannel("A"))
        t_img = g
    img.alpha_composite(t_img, (int(w * 0.05), 0))
    text_in(img, str(t), (2, 2, 22, 22), (255, 255, 255))
    return img


def unit(w, h, g, direction, frame, nframes):
    """Unit type g walking up/down/side (side faces right, or left for the types the game
    mirrors the other way); legs swing with the frame number."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    hue = (g * 0.61803) % 1.0
    import colorsys
    rgb = tuple(int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.75, 0.95))
    kind = ENEMY_SHAPES[g % len(ENEMY_SHAPES)]
    boss = g >= 25
    phase = 2 * math.pi * frame / max(1, nframes)
    bob = -math.sin(phase) * h * 0.04 if nframes > 1 else 0
    cx, cy = w / 2, h * 0.45 + bob
    r = w * (0.30 if not boss else 0.33)
    # legs
    swing = math.sin(phase) * w * 0.12 if nframes > 1 else w * 0.06
    if direction == "side":
        for s in (1, -1):
            d.line((cx, cy + r * 0.6, cx + s * swing, h * 0.92), fill=(30, 30, 30, 255), width=5)
    else:
        for s in (1, -1):
            off = s * swing * 0.5
            d.line((cx + s * w * 0.12, cy + r * 0.6, cx + s * w * 0.12, h * 0.9 + off),
                   fill=(30, 30, 30, 255), width=5)
    shape(d, kind, cx, cy, r, rgb, width=3)
    # the face shows the walking direction
    left = direction == "side" and g in SIDE_FACES_LEFT
    if direction == "up":
        d.polygon([(cx, cy - r * 1.05), (cx - 6, cy - r * 0.55), (cx + 6, cy - r * 0.55)],
                  fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    elif direction == "down":
        for s in (-1, 1):
            d.ellipse((cx + s * r * 0.4 - 4, cy - 4, cx + s * r * 0.4 + 4, cy + 4),
                      fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    else:
        ex = cx + (-1 if left else 1) * r * 0.5
        d.ellipse((ex - 5, cy - 7, ex + 5, cy + 3), fill=(255, 255, 255, 255),
                  outline=(0, 0, 0, 255))
        tip = cx + (-1 if left else 1) * r * 1.25
        d.polygon([(tip, cy), (cx + (-1 if left else 1) * r * 0.85, cy - 6),
                   (cx + (-1 if left else 1) * r * 0.85, cy + 6)], fill=(255, 255, 255, 255))
    if boss:
        crown = [(cx - r * 0.6, cy - r * 0.8), (cx - r * 0.6, cy - r * 1.35),
                 (cx - r * 0.3, cy - r * 1.05), (cx, cy - r * 1.45), (cx + r * 0.3, cy - r * 1.05),
                 (cx + r * 0.6, cy - r * 1.35), (cx + r * 0.6, cy - r * 0.8)]
        d.polygon(crown, fill=(250, 210, 40, 255), outline=(0, 0, 0, 255))
    text_in(img, str(g), (cx - r * 0.6, cy - r * 0.1, cx + r * 0.6, cy + r * 0.6),
            (255, 255, 255))
    return img


def unitbutton(w, h, g, enabled):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((1, 1, w - 2, h - 2), fill=(60, 90, 140, 255) if enabled else (70, 70, 70, 255),
              outline=(20, 20, 20, 255), width=3)
    u = unit(int(w * 0.8), int(h * 0.8), g, "down", 0, 1)
    if not enabled:
        a = u.getchannel("A")
        u = u.convert("LA").convert("RGBA")
        u.putalpha(a)
    img.alpha_composite(u, (int(w * 0.1), int(h * 0.08)))
    return img


def material(w, h, kind, big):
    word, text, rgb, form = MATERIALS[kind]
    img = new(w, h)
    d = ImageDraw.Draw(img)
    cx, cy, r = w / 2, h * (0.42 if big else 0.5), min(w, h) * (0.33 if big else 0.42)
    dark = shade(rgb, 0.5) + (255,)
    if form == "flask":
        d.ellipse((cx - r, cy - r * 0.5, cx + r, cy + r), fill=tuple(rgb) + (255,), outline=dark,
                  width=3)
        d.rectangle((cx - r * 0.25, cy - r, cx + r * 0.25, cy - r * 0.4), fill=(220, 220, 220, 255),
                    outline=dark, width=2)
    elif form == "ingot":
        d.polygon([(cx - r, cy + r * 0.5), (cx + r, cy + r * 0.5), (cx + r * 0.6, cy - r * 0.4),
                   (cx - r * 0.6, cy - r * 0.4)], fill=tuple(rgb) + (255,), outline=dark)
    elif form == "gem":
        d.polygon(polygon(cx, cy, r, 6, math.pi / 2), fill=tuple(rgb) + (255,), outline=dark)
        d.polygon(polygon(cx, cy, r * 0.5, 6, math.pi / 2), fill=shade(rgb, 1.4) + (255,))
    elif form == "log":
        d.rounded_rectangle((cx - r, cy - r * 0.45, cx + r, cy + r * 0.45), radius=int(r * 0.4),
                            fill=tuple(rgb) + (255,), outline=dark, width=3)
        d.ellipse((cx + r * 0.45, cy - r * 0.45, cx + r * 1.0, cy + r * 0.45),
                  fill=(220, 180, 120, 255), outline=dark, width=2)
    else:  # scroll
        d.rectangle((cx - r * 0.8, cy - r * 0.7, cx + r * 0.8, cy + r * 0.7),
                    fill=(235, 225, 200, 255), outline=dark, width=3)
        for k in range(3):
            y = cy - r * 0.35 + k * r * 0.35
            d.line((cx - r * 0.5, y, cx + r * 0.5, y), fill=tuple(rgb) + (255,), width=3)
    if big:
        text_in(img, text, (0, h * 0.78, w, h), (255, 255, 255))
    return img


def home(w, h, stage):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    dmg = (stage - 1) / 9.0
    wall = shade((200, 180, 150), 1.0 - 0.5 * dmg)
    d.rectangle((w * 0.15, h * 0.4, w * 0.85, h * 0.92), fill=wall + (255,),
                outline=(40, 30, 20, 255), width=3)
    d.polygon([(w * 0.08, h * 0.42), (w * 0.5, h * 0.08), (w * 0.92, h * 0.42)],
              fill=shade((190, 50, 40), 1.0 - 0.5 * dmg) + (255,), outline=(40, 30, 20, 255))
    d.rectangle((w * 0.42, h * 0.62, w * 0.58, h * 0.92), fill=(90, 60, 30, 255))
    for k in range(stage - 1):  # cracks grow with the damage
        x = w * (0.2 + 0.07 * k)
        d.line((x, h * 0.45, x + 8, h * 0.6, x - 2, h * 0.75), fill=(30, 20, 10, 255), width=2)
    if stage == 10:
        d.line((w * 0.1, h * 0.1, w * 0.9, h * 0.9), fill=(0, 0, 0, 255), width=4)
    return img


def coin(w, h, frame):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    squash = abs(math.cos((frame - 1) * math.pi / 4))
    rx = max(2, w * 0.45 * squash)
    d.ellipse((w / 2 - rx, h * 0.05, w / 2 + rx, h * 0.95), fill=(250, 200, 40, 255),
              outline=(150, 100, 10, 255), width=2)
    if squash > 0.5:
        text_in(img, "$", (w / 2 - rx, 0, w / 2 + rx, h), (150, 100, 10), outline=False)
    return img


def arrow(w, h, direction, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    if direction == "right":
        pts = [(w * 0.1, h * 0.2), (w * 0.9, h * 0.5), (w * 0.1, h * 0.8), (w * 0.35, h * 0.5)]
    else:
        pts = [(w * 0.2, h * 0.9), (w * 0.5, h * 0.1), (w * 0.8, h * 0.9), (w * 0.5, h * 0.65)]
    d.polygon(pts, fill=tuple(rgb) + (255,), outline=(0, 0, 0, 255))
    return img


def cross(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.line((6, 6, w - 6, h - 6), fill=tuple(rgb) + (255,), width=8)
    d.line((w - 6, 6, 6, h - 6), fill=tuple(rgb) + (255,), width=8)
    return img


def pill(w, h, rgb):
    img = new(w, h)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), radius=h // 2,
                                          fill=tuple(rgb) + (230,), outline=(0, 0, 0, 255))
    return img


def flash(w, h, i, n):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = w * (0.15 + 0.33 * i / n)
    a = int(255 * (1.1 - i / n))
    shape(d, "star", w / 2, h / 2, r, (255, 250, 150, max(60, a)), outline=None)
    d.ellipse((w / 2 - r * 0.5, h / 2 - r * 0.5, w / 2 + r * 0.5, h / 2 + r * 0.5),
              fill=(255, 255, 255, max(60, a)))
    return img


def puff(w, h, i, n):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = w * (0.12 + 0.35 * i / n)
    a = int(230 * (1 - (i - 1) / n))
    dots_around(d, w / 2, h / 2, r * 0.6, 6, r * 0.45, (150, 150, 150, a), i * 0.2)
    return img


def spark(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for k in range(8):
        ang = k * math.pi / 4 + i * 0.3
        r = w * (0.25 + 0.07 * i)
        d.line((w / 2, h / 2, w / 2 + r * math.cos(ang), h / 2 + r * math.sin(ang)),
               fill=(255, 240, 120, 255), width=3)
    return img


def orb(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((1, 1, w - 2, h - 2), fill=tuple(rgb) + (255,), outline=(255, 255, 255, 255), width=2)
    return img


def boltshot(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w / 2, 0), (w - 2, h * 0.3), (w / 2 + 3, h), (w / 2 - 3, h), (2, h * 0.3)],
              fill=(255, 90 + 30 * i, 60, 255), outline=(120, 20, 10, 255))
    return img


def missile(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((w * 0.2, 2, w * 0.8, h * 0.75), radius=4, fill=(200, 200, 200, 255),
                        outline=(60, 60, 60, 255))
    d.polygon([(w * 0.2, h * 0.75), (w * 0.5, h * (0.85 + 0.05 * i)), (w * 0.8, h * 0.75)],
              fill=(255, 140, 30, 255))
    return img


def explosion(w, h, i, n):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = w * (0.15 + 0.35 * min(1.0, i / (n * 0.6)))
    a = int(255 * min(1.0, 1.6 - i / n))
    d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=(255, 120, 30, a))
    d.ellipse((w / 2 - r * 0.6, h / 2 - r * 0.6, w / 2 + r * 0.6, h / 2 + r * 0.6),
              fill=(255, 230, 100, a))
    return img


def lightning(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    pts = []
    for k in range(11):
        y = h * k / 10
        x = w / 2 + ((k * 7 + i * 3) % 5 - 2) * w * 0.15
        pts.append((x, y))
    d.line(pts, fill=(255, 255, 150, 255), width=5)
    d.line(pts, fill=(255, 255, 255, 255), width=2)
    return img


def coil(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for k in range(3):
        r = w * (0.2 + 0.1 * ((k + i) % 3))
        d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), outline=(255, 240, 100, 200), width=2)
    return img


def shock(w, h, i):
    return spark(w, h, i % 4 + 1)


def ice(w, h, i, n):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    grow = min(1.0, i / 15.0) if i <= 15 else max(0.2, 1.0 - (i - 15) / 8.0)
    r = w * 0.45 * grow
    d.polygon(polygon(w / 2, h / 2, r, 6, math.pi / 6), fill=(170, 230, 255, 170),
              outline=(255, 255, 255, 255))
    return img


def wave(w, h, rgb, i, n):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = w / 2 * (0.3 + 0.7 * i / n)
    d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=tuple(rgb) + (60,),
              outline=tuple(rgb) + (230,), width=4)
    return img


def slowmark(w, h, i):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    dots_around(d, w / 2, h / 2, w * 0.38, 6, 4, (150, 200, 255, 230), i * 0.25)
    return img


def obstacle(w, h, kind, fp):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    rgb = [(120, 110, 100), (90, 140, 70), (140, 100, 60), (110, 110, 140)][(kind - 1) % 4]
    if fp == 1:
        d.polygon([(6, h - 6), (w * 0.3, 12), (w * 0.7, 8), (w - 6, h - 6)],
                  fill=tuple(rgb) + (255,), outline=(30, 30, 30, 255), width=3)
    else:
        d.rounded_rectangle((5, h * (0.25 if fp == 2 else 0.1), w - 6, h - 6), radius=16,
                            fill=tuple(rgb) + (255,), outline=(30, 30, 30, 255), width=3)
    text_in(img, "R%d" % kind, (0, h * 0.45, w, h * 0.85), (255, 255, 255))
    return img


def shadow(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((8, h * 0.3, w - 8, h - 8), fill=(20, 20, 30, 140))
    d.ellipse((w * 0.3, h * 0.1, w * 0.7, h * 0.6), fill=(40, 60, 40, 200))
    return img


# ---------------------------------------------------------------- screens' pieces

def glow(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for k in range(10, 0, -1):
        r = w / 2 * k / 10
        d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=tuple(rgb) + (int(25 * (11 - k)),))
    for k in range(8):  # rays, so the turning shows
        ang = k * math.pi / 4
        d.line((w / 2, h / 2, w / 2 + w * 0.48 * math.cos(ang), h / 2 + h * 0.48 * math.sin(ang)),
               fill=tuple(rgb) + (160,), width=3)
    return img


def hand(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(2, 2), (w * 0.55, h * 0.45), (w * 0.35, h * 0.5), (w * 0.7, h * 0.95),
               (w * 0.5, h * 0.98), (w * 0.2, h * 0.55), (w * 0.05, h * 0.7)],
              fill=(255, 230, 200, 255), outline=(60, 40, 20, 255), width=3)
    return img


def girl(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(w * 0.2, h), (w * 0.35, h * 0.45), (w * 0.65, h * 0.45), (w * 0.8, h)],
              fill=(70, 110, 190, 255), outline=(20, 30, 60, 255), width=3)
    d.ellipse((w * 0.3, h * 0.12, w * 0.7, h * 0.48), fill=(255, 225, 195, 255),
              outline=(60, 40, 20, 255), width=3)
    d.pieslice((w * 0.26, h * 0.06, w * 0.74, h * 0.4), 180, 360, fill=(120, 60, 30, 255))
    for s in (0.42, 0.58):
        d.ellipse((w * s - 6, h * 0.3 - 6, w * s + 6, h * 0.3 + 6), fill=(40, 40, 40, 255))
    d.arc((w * 0.42, h * 0.33, w * 0.58, h * 0.42), 20, 160, fill=(160, 40, 40, 255), width=3)
    return img


def bubble(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((2, 2, w - 3, h * 0.8), radius=20, fill=(255, 250, 230, 240),
                        outline=(60, 40, 30, 255), width=3)
    d.polygon([(w * 0.45, h * 0.8 - 2), (w * 0.55, h * 0.8 - 2), (w * 0.5, h - 2)],
              fill=(255, 250, 230, 240), outline=(60, 40, 30, 255))
    return img


def flag(w, h, state):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    rgb = {1: (80, 190, 80), 2: (230, 170, 40), 3: (130, 130, 130)}[state]
    d.line((w * 0.2, h * 0.05, w * 0.2, h * 0.98), fill=(60, 40, 20, 255), width=5)
    d.polygon([(w * 0.22, h * 0.08), (w * 0.95, h * 0.25), (w * 0.22, h * 0.45)],
              fill=rgb + (255,), outline=(0, 0, 0, 255))
    return img


def emblem(w, h, state, kind):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    rgb = {1: (80, 190, 80), 2: (230, 170, 40), 3: (130, 130, 130)}[state]
    form = {"putong": "circle", "tuji": "triangle", "boss": "star"}[kind]
    shape(d, form, w / 2, h / 2, w * 0.42, shade(rgb, 1.2))
    return img


def star(w, h, on):
    img = new(w, h)
    shape(ImageDraw.Draw(img), "star", w / 2, h / 2, w * 0.47,
          (250, 210, 40) if on else (90, 90, 90))
    return img


def region(w, h, rgb, t):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=40, fill=tuple(rgb) + (70,),
                        outline=tuple(rgb) + (220,), width=6)
    text_in(img, "Theme %d" % t, (10, 10, w - 10, 70), (255, 255, 255))
    return img


# Level-map flag offsets (x, y up) from the map's centre, per theme, slots 1..10.
FLAG_OFFSETS = [
    [(-438, 269), (-433, 155), (-415, 59), (-366, -41), (-310, 6), (-418, -90), (-317, -117),
     (-317, -272), (-242, -179), (-238, -367)],
    [(-292, 100), (-119, -46), (-45, -148), (-137, -259), (-114, -145), (-48, -342), (28, -419),
     (123, -60), (182, -14), (57, -110)],
    [(306, -124), (221, 79), (-38, 107), (-184, 136), (-248, 191), (-112, 114), (83, 163),
     (316, 130), (244, 178), (341, 28)],
    [(556, 324), (505, 255), (531, 137), (417, 67), (590, 51), (459, 163), (445, -25),
     (486, -108), (517, 0), (491, -206)],
]


def worldmap(w, h):
    img = bg(w, h, (70, 120, 170), (60, 100, 150), "plain")
    d = ImageDraw.Draw(img)
    for k in range(0, w, 90):
        d.line((k, 0, k, h), fill=(255, 255, 255, 25))
    for k in range(0, h, 90):
        d.line((0, k, w, k), fill=(255, 255, 255, 25))
    # one land per theme around its flags (flags stand at offset + (3, 37))
    lands = ((80, 170, 80), (210, 190, 100), (150, 150, 160), (220, 220, 235))
    for pts, rgb in zip(FLAG_OFFSETS, lands):
        xs = [w / 2 + x + 3 for x, _ in pts]
        ys = [h / 2 - (y + 37) for _, y in pts]
        d.rounded_rectangle((min(xs) - 70, min(ys) - 80, max(xs) + 70, max(ys) + 70), radius=60,
                            fill=rgb + (255,), outline=shade(rgb, 0.6) + (255,), width=6)
        for x, y in zip(xs, ys):  # a clearing under each flag
            d.ellipse((x - 34, y + 20, x + 34, y + 52), fill=shade(rgb, 0.85) + (255,))
    return img


def frame_band(w, h, rgb, side):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), fill=tuple(rgb) + (255,))
    y = h - 6 if side == "top" else 2
    d.rectangle((0, y, w - 1, y + 4), fill=shade(rgb, 1.6) + (255,))
    return img


def themeframe(w, h, theme, side, clear):
    """A band along the field's edge; `clear` rows on the field side stay transparent
    (those frames are drawn over the field)."""
    rgb = {1: (60, 110, 50), 2: (110, 80, 50), 3: (90, 90, 100), 4: (150, 170, 200)}[theme]
    img = new(w, h)
    d = ImageDraw.Draw(img)
    if side == "top":
        y0, y1 = 0, h - 1 - clear
    else:
        y0, y1 = clear, h - 1
    d.rectangle((0, y0, w - 1, y1), fill=tuple(rgb) + (255,))
    edge = y1 - 5 if side == "top" else y0
    d.rectangle((0, edge, w - 1, edge + 5), fill=shade(rgb, 1.5) + (255,))
    for x in range(20, w, 80):
        yy = (y0 + y1) / 2
        d.ellipse((x - 6, yy - 6, x + 6, yy + 6), fill=shade(rgb, 0.7) + (255,))
    return img


def groundtile(w, h, theme):
    img = new(w, h, (80, 140, 60, 255))
    d = ImageDraw.Draw(img)
    for k in range(6):
        x, y = (k * 37) % w, (k * 23) % h
        d.line((x, y, x + 4, y - 6), fill=(60, 110, 45, 255), width=2)
    return img


def tile(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, w - 1, h - 1), fill=tuple(rgb) + (255,), outline=shade(rgb, 0.5) + (255,),
                width=3)
    d.rectangle((8, 8, w - 9, h - 9), outline=shade(rgb, 1.4) + (255,), width=2)
    return img


def bolt_joint(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, w - 3, h - 3), fill=tuple(rgb) + (255,), outline=(0, 0, 0, 255), width=2)
    return img


def chevrons(w, h, rgb, period):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    for x in range(0, w, period):
        d.polygon([(x, 2), (x + period * 0.4, h / 2), (x, h - 2), (x + period * 0.2, h / 2)],
                  fill=tuple(rgb) + (255,))
    return img


def options_frame(w, h):
    img = panel(w, h, (70, 60, 90), "Options")
    d = ImageDraw.Draw(img)
    cx, cy = w / 2, h / 2
    for dy, text in ((-53, "Music"), (82, "Sound")):
        y = cy + dy
        d.rounded_rectangle((cx - 160, y - 6, cx + 160, y + 6), radius=6, fill=(30, 25, 40, 255))
        text_in(img, text, (cx - 160, y - 48, cx + 160, y - 14), (250, 230, 120))
    return img


def knob(w, h):
    img = new(w, h)
    shape(ImageDraw.Draw(img), "circle", w / 2, h / 2, w * 0.45, (240, 200, 60), width=3)
    return img


def tab(w, h, text, rgb, selected):
    img = button(w, h, text, rgb if selected else shade(rgb, 0.55), False)
    if selected:
        ImageDraw.Draw(img).rounded_rectangle((1, 1, w - 2, h - 2), radius=min(w, h) // 5,
                                              outline=(255, 240, 120, 255), width=5)
    return img


def help_page(w, h, title, lines):
    img = panel(w, h, (50, 70, 100), None)
    text_in(img, title, (20, 10, w - 20, 80), (250, 230, 120))
    d = ImageDraw.Draw(img)
    size = 40  # one size for every line: the largest at which the longest line fits
    while size > 8 and max(d.textlength(t, font=font(size)) for t in lines) > (w - 60) * 0.92:
        size -= 1
    for k, t in enumerate(lines):
        text_in(img, t, (30, 100 + k * 80, w - 30, 160 + k * 80), (240, 240, 240), max_size=size)
    return img


def iconframe(w, h, reached):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    rgb = (200, 160, 60) if reached else (90, 90, 90)
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=14, fill=shade(rgb, 0.5) + (255,),
                        outline=rgb + (255,), width=5)
    if not reached:
        text_in(img, "?", (0, 0, w, h), (160, 160, 160))
    return img


def medal(w, h, k):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    import colorsys
    rgb = tuple(int(c * 255) for c in colorsys.hsv_to_rgb((k * 0.13) % 1, 0.6, 0.9))
    shape(d, "circle", w / 2, h / 2, w * 0.45, rgb, width=3)
    text_in(img, str(k), (w * 0.2, h * 0.2, w * 0.8, h * 0.8), (255, 255, 255))
    return img


def badge(w, h, k, text):
    img = panel(w, h, (90, 65, 45), None)
    med = medal(h - 10, h - 10, k)
    img.alpha_composite(med, (5, 5))
    text_in(img, text, (h, 4, w - 6, h - 4), (250, 240, 220))
    return img


def ribbon(w, h, text, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(0, h * 0.2), (w * 0.1, h * 0.2), (w * 0.1, h * 0.9), (0, h * 0.9), (w * 0.05, h * 0.55)],
              fill=shade(rgb, 0.6) + (255,))
    d.polygon([(w, h * 0.2), (w * 0.9, h * 0.2), (w * 0.9, h * 0.9), (w, h * 0.9), (w * 0.95, h * 0.55)],
              fill=shade(rgb, 0.6) + (255,))
    d.rectangle((w * 0.08, 0, w * 0.92, h * 0.8), fill=tuple(rgb) + (255,), outline=(0, 0, 0, 255))
    text_in(img, text, (w * 0.1, 0, w * 0.9, h * 0.8), (255, 255, 255))
    return img


def ornament(w, h, right):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((w * 0.3, 0, w * 0.7, h - 1), radius=12, fill=(150, 110, 60, 255),
                        outline=(60, 40, 20, 255), width=3)
    for k in range(4):
        y = h * (0.15 + 0.23 * k)
        shape(d, "diamond", w / 2, y, w * 0.35, (220, 180, 80))
    return img


def dot(w, h, rgb):
    img = new(w, h)
    shape(ImageDraw.Draw(img), "circle", w / 2, h / 2, w * 0.4, rgb)
    return img


def page(w, h, title):
    img = panel(w, h, (120, 95, 70), title)
    return img


def plate(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((4, h * 0.55, w - 5, h - 5), fill=(60, 50, 40, 255), outline=(20, 15, 10, 255), width=3)
    d.ellipse((10, 10, w - 11, h - 11), outline=(200, 170, 110, 255), width=4)
    return img


def flagbase(w, h):
    img = new(w, h)
    ImageDraw.Draw(img).ellipse((2, 2, w - 3, h - 3), fill=(250, 230, 100, 200),
                                outline=(150, 110, 20, 255), width=3)
    return img


def titleframe(w, h, label_text):
    """The counters' frame. The buttons sit over its right part (from x 616 on) and the
    field's top row under its lower rows on wide screens: only the counters' part, the top
    50 rows of x 0 .. 600, is drawn."""
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, 600, 49), radius=18, fill=(40, 30, 25, 200),
                        outline=(200, 170, 90, 255), width=3)
    # boxes under the counters: gold (or units) centred 45 from the left, the wave at
    # 227 and the number of waves at 330, a slash between them
    for x0, x1 in ((4, 100), (180, 380)):
        d.rounded_rectangle((x0, 6, x1, 43), radius=10, fill=(20, 15, 12, 230))
    text_in(img, "/", (262, 6, 295, 43), (250, 230, 120))
    text_in(img, label_text, (104, 6, 176, 43), (250, 230, 120))
    text_in(img, "Wave", (390, 6, 500, 43), (250, 230, 120))
    return img


def signpost(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.line((w * 0.3, h * 0.2, w * 0.3, h - 2), fill=(90, 60, 30, 255), width=6)
    d.polygon([(w * 0.1, h * 0.1), (w * 0.75, h * 0.1), (w * 0.95, h * 0.3), (w * 0.75, h * 0.5),
               (w * 0.1, h * 0.5)], fill=(230, 200, 80, 255), outline=(90, 60, 30, 255))
    text_in(img, "GO", (w * 0.1, h * 0.1, w * 0.8, h * 0.5), (120, 40, 20), outline=False)
    return img


def target(w, h, k):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    r = w * (0.45 if k == 1 else 0.40)
    d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), outline=(255, 60, 60, 255), width=4)
    for a in range(4):
        ang = a * math.pi / 2
        d.line((w / 2 + r * 0.6 * math.cos(ang), h / 2 + r * 0.6 * math.sin(ang),
                w / 2 + r * 1.05 * math.cos(ang), h / 2 + r * 1.05 * math.sin(ang)),
               fill=(255, 60, 60, 255), width=4)
    return img


def spotmark(w, h, k):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    a = 210 if k == 1 else 120
    d.rounded_rectangle((3, 3, w - 4, h - 4), radius=12, outline=(255, 255, 120, a), width=5)
    d.line((w / 2, h * 0.3, w / 2, h * 0.7), fill=(255, 255, 120, a), width=6)
    d.line((w * 0.3, h / 2, w * 0.7, h / 2), fill=(255, 255, 120, a), width=6)
    return img


def lockplate(w, h):
    img = pill(w, h, (60, 20, 20))
    text_in(img, "Locked", (4, 2, w - 4, h - 2), (255, 150, 150))
    return img


def rangecircle(w, h):
    img = new(w, h)
    ImageDraw.Draw(img).ellipse((1, 1, w - 2, h - 2), fill=(0, 0, 0, 60),
                                outline=(255, 255, 255, 160), width=3)
    return img


def roundbutton(w, h, text, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((2, 2, w - 3, h - 3), fill=tuple(rgb) + (255,), outline=(0, 0, 0, 255), width=3)
    text_in(img, text, (10, 12, w - 10, h * 0.62), (255, 255, 255))
    return img


def clock(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse((3, 3, w - 4, h - 4), fill=(240, 240, 240, 255), outline=(40, 40, 40, 255), width=4)
    d.line((w / 2, h / 2, w / 2, h * 0.18), fill=(40, 40, 40, 255), width=4)
    d.line((w / 2, h / 2, w * 0.75, h / 2), fill=(200, 40, 40, 255), width=3)
    return img


def tag(w, h, text, rgb):
    img = pill(w, h, rgb)
    text_in(img, text, (2, 1, w - 2, h - 1), (255, 255, 255))
    return img


def banner(w, h, text, rgb):
    img = ribbon(w, h, text, rgb)
    return img


def endframe(w, h):
    img = panel(w, h, (80, 60, 45), None)
    d = ImageDraw.Draw(img)
    # the score at 443 and the best score at 403 below the top, centred 95 right of middle
    for y, text in ((403, "Best"), (443, "Score")):
        d.rounded_rectangle((w / 2 - 10, y - 20, w / 2 + 200, y + 20), radius=10,
                            fill=(30, 22, 16, 255))
        text_in(img, text, (w / 2 - 200, y - 20, w / 2 - 20, y + 20), (250, 230, 120))
    d.rounded_rectangle((w / 2 - 190, 250, w / 2 + 190, 345), radius=20, fill=(40, 30, 22, 255))
    return img


def halfpanel(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    # the left half of the briefing box: rounded on the left, open on the right
    d.rounded_rectangle((0, 0, w + 40, h - 1), radius=40, fill=(45, 35, 30, 255),
                        outline=(200, 170, 90, 255), width=5)
    return img


def barframe(w, h):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    # the left half of the loading bar (open to the right): the game mirrors it for the
    # right half
    d.rounded_rectangle((2, 2, w + 40, h - 3), radius=h // 2, outline=(230, 200, 90, 255), width=4)
    return img


def stripe(w, h, rgb):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    d.polygon([(0, h), (w * 0.5, 0), (w, 0), (w * 0.5, h)], fill=tuple(rgb) + (255,))
    return img


PAINTERS = {name: fn for name, fn in globals().items() if callable(fn) and not name.startswith("_")}
