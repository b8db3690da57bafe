#!/usr/bin/python3
# Sheets for looking at the content (not part of Resources/): every theme's maps drawn from
# their TMX files the way a battle lays them out, and the art side by side with an older
# Resources/ folder.
#
# Usage: /usr/bin/python3 tools/content/preview.py maps OUT_DIR [--wide]
#        /usr/bin/python3 tools/content/preview.py art OUT_DIR [OLD_RESOURCES]
# --wide draws the battle's top bar (and the people bar or the clock) over the maps as a
# 2340 x 1080 screen shows them.
import base64
import os
import re
import sys
import zlib
import struct

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))

import art  # noqa: E402
import maps as levelmaps  # noqa: E402


class Pictures:
    """Every picture of a Resources folder by its game name (image files and atlas frames)."""

    def __init__(self, root):
        self.root = root
        self.frames = {}
        self.sheets = {}
        for dirpath, _, files in os.walk(root):
            for f in files:
                if f.endswith(".plist"):
                    self._plist(os.path.join(dirpath, f))

    def _plist(self, path):
        text = open(path).read()
        tex = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text)
        if not tex:
            return
        sheet = os.path.join(os.path.dirname(path), tex.group(1))
        for name, x, y, w, h in re.findall(
                r"<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}",
                text):
            self.frames.setdefault(name, (sheet, (int(x), int(y), int(x) + int(w), int(y) + int(h))))

    def get(self, name):
        path = os.path.join(self.root, name)
        if os.path.exists(path):
            return Image.open(path).convert("RGBA")
        if name in self.frames:
            sheet, box = self.frames[name]
            if sheet not in self.sheets:
                self.sheets[sheet] = Image.open(sheet).convert("RGBA")
            return self.sheets[sheet].crop(box)
        return None


def read_tmx(path):
    text = open(path).read()
    data = re.search(r'<data encoding="base64" compression="zlib">([^<]+)</data>', text).group(1)
    raw = zlib.decompress(base64.b64decode(data))
    gids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
    ts = re.search(r'<tileset[^>]*spacing="(\d+)" margin="(\d+)"[^>]*>', text)
    image = re.search(r'<image source="([^"]+)"', text).group(1)
    return gids, int(ts.group(1)), int(ts.group(2)), os.path.join(os.path.dirname(path), image)


def draw_field(mid, pics, wide=False):
    """The 1120 x 640 field of map mid as the battle shows it (at scale 1)."""
    m = levelmaps.parse_map(mid)
    gids, spacing, margin, tileset = read_tmx(os.path.join(ROOT, "tmx", "map%d.tmx" % mid))
    tiles = Image.open(tileset).convert("RGBA")
    C = levelmaps.CELL
    field = Image.new("RGBA", (14 * C, 8 * C), (0, 0, 0, 255))
    for i, g in enumerate(gids):
        if not g:
            continue
        x0 = margin + (g - 1) * (C + spacing)
        field.paste(tiles.crop((x0, margin, x0 + C, margin + C)), ((i % 14) * C, (i // 14) * C))

    def put(img, cx, cy, flip=False, scale=1.0):
        if img is None:
            return
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        if scale != 1.0:
            img = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)
        field.alpha_composite(img, (int(cx - img.width / 2), int(8 * C - cy - img.height / 2)))

    def centre(c, r):
        return 80 * c + 40, 80 * r + 40
    for (c, r), (what, kind) in sorted(m["obstacles"].items()):
        x, y = centre(c, r)
        fp = len(levelmaps.footprint(kind)) if what == "R" else 1
        if fp == 2:
            x += 40
        if fp == 4:
            x, y = x + 40, y + 40
        put(pics.get("Game/Ga_obR%d.png" % kind if what == "R" else "Game/ying.png"), x, y)
    kind = levelmaps.level_kind(mid)
    a = m["routes"]["A"]
    ex, ey = centre(*a[0])
    left = a[1][0] < a[0][0]
    if kind != "boss":
        put(pics.get("Game/Ga_start.png" if kind == "defence" else "Game/Ga_home1.png"), ex, ey + 15, left)
        hx, hy = centre(*a[-1])
        before_left = a[-2][0] < a[-1][0]
        put(pics.get("Game/Ga_home1.png" if kind == "defence" else "Game/Ga_start.png"), hx, hy + 15,
            kind == "attack" and before_left)
        put(pics.get("Game/Ga_homeHp.png"), hx, hy + 75)
    for k, dx in ((3, 50), (2, 80), (1, 110)):
        put(pics.get("Game/Ga_start%d.png" % k), ex + (-dx if left else dx), ey - 4, left)
    for t, (r, c) in zip((5, 3, 4, 5, 3, 4, 5), m["attack_cells"]):
        put(pics.get("Object/T%d/T%d_%s.png" % (t, t, "4" if t != 4 else "1")), *centre(c - 1, 8 - r))
    if wide:  # the top bar as 2340 x 1080 lays it over the field (s = 1.6875: field = screen)
        top = 640
        for name, dx, dy, anchor_top in (("Game/Ga_titleframe%s.png" % ("t" if kind == "attack" else ""), -25, -20, True),
                                         ("Game/Ga_menu.png", 498, -40, False), ("Game/Ga_pause.png", 378, -40, False),
                                         ("Game/Ga_quickly.png", 256, -40, False), ("Game/Ga_jinbi1.png", -498, -40, False)):
            img = pics.get(name)
            if img:
                cy = top + dy - (img.height / 2 if anchor_top else 0)
                put(img, 560 + dx, cy)
    d = ImageDraw.Draw(field)
    d.text((6, 4), "%d" % mid, fill=(255, 255, 255, 255), stroke_width=2, stroke_fill=(0, 0, 0, 255),
           font=art.font(26))
    return field


def maps_sheets(out, wide):
    pics = Pictures(ROOT)
    os.makedirs(out, exist_ok=True)
    groups = [(t, [mid for mid in range(1, 42) if levelmaps.theme_of(mid) == t]) for t in range(1, 6)]
    for theme, mids in groups:
        cols = 2 if len(mids) > 1 else 1
        rows = (len(mids) + cols - 1) // cols
        w, h = 1120 // 2, 640 // 2
        sheet = Image.new("RGBA", (cols * w + (cols - 1) * 8, rows * h + (rows - 1) * 8), (30, 30, 30, 255))
        for k, mid in enumerate(mids):
            f = draw_field(mid, pics, wide).resize((w, h), Image.LANCZOS)
            sheet.alpha_composite(f, ((k % cols) * (w + 8), (k // cols) * (h + 8)))
        path = os.path.join(out, "maps_theme%d.png" % theme)
        sheet.convert("RGB").save(path)
        print(path)


def art_sheets(out, old_root):
    import manifest
    pics = Pictures(ROOT)
    old = Pictures(old_root) if old_root else None
    os.makedirs(out, exist_ok=True)
    groups = {}
    for name, w, h, home, look in manifest.entries():
        if re.match(r"Game/G\d+$", home):
            key = "units"
        elif re.match(r"Game/(T\d+|B3)$", home):
            key = "towers"
        elif home != manifest.FILE:
            key = home
        else:
            key = "files_" + (name.split("/")[0] if "/" in name else "dialogs")
        groups.setdefault(key, []).append(name)
    for key, names in sorted(groups.items()):
        names = sorted(set(names))
        cells = []
        for n in names:
            pair = [pics.get(n)] + ([old.get(n)] if old else [])
            cells.append([p for p in pair])
        cw = min(300, max(max(p.width for p in c if p) for c in cells) * len(cells[0]) + 12)
        ch = min(150, max(max(p.height for p in c if p) for c in cells) + 4)
        per_row = max(1, 1800 // (cw + 6))
        rows = (len(cells) + per_row - 1) // per_row
        sheet = Image.new("RGBA", (per_row * (cw + 6), rows * (ch + 6)), (96, 96, 104, 255))
        checker = Image.new("RGBA", (cw, ch), (120, 120, 128, 255))
        for k, c in enumerate(cells):
            x, y = (k % per_row) * (cw + 6), (k // per_row) * (ch + 6)
            sheet.alpha_composite(checker, (x, y))
            half = cw // len(c)
            for j, p in enumerate(c):
                if p is None:
                    continue
                s = min(1.0, (half - 4) / p.width, (ch - 4) / p.height)
                q = p.resize((max(1, int(p.width * s)), max(1, int(p.height * s))), Image.LANCZOS)
                sheet.alpha_composite(q, (x + j * half + (half - q.width) // 2, y + (ch - q.height) // 2))
        path = os.path.join(out, "art_%s.png" % key.replace("/", "_"))
        sheet.convert("RGB").save(path)
        print(path)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("maps", "art"):
        raise SystemExit(__doc__ if __doc__ else "usage: preview.py maps|art OUT_DIR")
    if sys.argv[1] == "maps":
        maps_sheets(sys.argv[2], "--wide" in sys.argv)
    else:
        art_sheets(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)


if __name__ == "__main__":
    main()
