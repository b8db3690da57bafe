#!/usr/bin/python3
# Generates the game's stand-in content under Resources/: every image of manifest.py
# (standalone PNGs and packed atlases with their plists), the six XML tables, the 41 TMX
# maps with their tileset, the sounds, and Resources/manifest.txt for the content check.
#
# Usage: /usr/bin/python3 tools/content/generate.py [--only images|tables|maps|sounds]
# Needs Debian's python3-pil, python3-numpy, fonts-dejavu-core and lame. Output is deterministic.
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))

import art  # noqa: E402
import manifest  # noqa: E402
import maps as levelmaps  # noqa: E402
import paint  # noqa: E402
import tables  # noqa: E402
from manifest import FILE  # noqa: E402

MAX_ATLAS = 2048
PAD = 2


def out_path(name):
    p = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def save_png(img, name):
    """As 256 colours (libimagequant's palette, dithered): a quarter of the bytes, and no
    difference to see on these pictures."""
    from PIL import Image
    img.quantize(256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG).save(
        out_path(name), optimize=True)


# ------------------------------------------------------------------ images and atlases

def draw(entry):
    """The picture, and what the manifest says of its areas: how much of it is opaque, where
    anything is drawn (its box without the clear margin), where it holds text (with how much
    of that box is opaque: letters on a ground of their own, or letters alone) and a frame's
    open middle (art.take_areas)."""
    import numpy as np
    name, w, h, home, look = entry
    art.take_areas(w, h)
    img = paint.PAINTERS[look[0]](w, h, *look[1:])
    assert img.size == (w, h), (name, img.size)
    alpha = np.asarray(img)[..., 3]
    opaque = alpha >= 250
    areas = ["opaque %.2f" % opaque.mean()]
    rows, cols = np.nonzero(alpha >= 32)  # fainter is a soft shadow's edge
    if len(rows):
        x0, x1, y0, y1 = cols.min(), cols.max() + 1, rows.min(), rows.max() + 1
        areas.append("drawn %d %d %d %d" % (x0, h - y1, x1 - x0, y1 - y0))
    for kind, x, y, bw, bh in art.take_areas(w, h):
        box = "%s %d %d %d %d" % (kind, x, y, bw, bh)
        if kind == "text":
            box += " %.2f" % opaque[h - y - bh:h - y, x:x + bw].mean()
        areas.append(box)
    return img, ";".join(areas)


def maxrects(sizes, order, width, limit):
    """MaxRects, best short side fit, unrotated, on a sheet `width` wide and at most `limit`
    high; each box is its frame plus PAD on the right and below. Returns (positions, used
    height), or None when a frame finds no room."""
    free = [(0, 0, width, limit)]
    pos = {}
    for i in order:
        w, h = sizes[i][0] + PAD, sizes[i][1] + PAD
        best = None
        for fx, fy, fw, fh in free:
            if fw >= w and fh >= h:
                score = (fy + h, min(fw - w, fh - h), fx)  # lowest bottom edge, then the tightest
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        _, x, y = best
        pos[i] = (x, y)
        placed = (x, y, w, h)
        cut = []
        for f in free:
            if not overlaps(f, placed):
                cut.append(f)
                continue
            fx, fy, fw, fh = f
            if x > fx:
                cut.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                cut.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                cut.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                cut.append((fx, y + h, fw, fy + fh - y - h))
        free = [f for k, f in enumerate(cut)
                if not any(k != j and inside(f, g) and (f != g or j < k) for j, g in enumerate(cut))]
    return pos, max(pos[i][1] + sizes[i][1] + PAD for i in order)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def inside(a, b):
    return b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]


def pack(sizes):
    """MaxRects on the sheet of least area (any width and height, at most MAX_ATLAS a side):
    the renderer places sheets on its texture pages, so a sheet needs no power-of-two size,
    and every pixel of it is one the GPU holds. Returns (positions, width, height)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    widest = max(w for w, _ in sizes) + PAD
    area = sum((w + PAD) * (h + PAD) for w, h in sizes)
    best = None
    side = area ** 0.5
    widths = {widest} | {min(MAX_ATLAS, max(widest, int(side * f / 100) // 8 * 8)) for f in range(60, 201, 10)}
    for width in sorted(widths):
        packed = maxrects(sizes, order, width, MAX_ATLAS)
        if packed is None:
            continue
        pos, height = packed
        used = max(pos[i][0] + sizes[i][0] + PAD for i in order)
        if best is None or used * height < best[1] * best[2]:
            best = (pos, used, height)
    if best is None:
        raise SystemExit("atlas larger than %d x %d" % (MAX_ATLAS, MAX_ATLAS))
    return best


def trim(img):
    """The part of a picture that is not wholly transparent, with one transparent pixel kept
    around it so that its filtered edge stays as it was: (cropped image, x, y) of that part
    in the picture. Each side's parity follows the picture's, so that the frame's offset is
    whole pixels."""
    w, h = img.size
    box = img.getchannel("A").getbbox()
    if box is None:
        return img, 0, 0
    x0, y0, x1, y1 = max(0, box[0] - 1), max(0, box[1] - 1), min(w, box[2] + 1), min(h, box[3] + 1)
    if (x1 - x0) % 2 != w % 2:
        x1, x0 = (x1 + 1, x0) if x1 < w else (x1, x0 - 1)
    if (y1 - y0) % 2 != h % 2:
        y1, y0 = (y1 + 1, y0) if y1 < h else (y1, y0 - 1)
    return img.crop((x0, y0, x1, y1)), x0, y0


def extrude(sheet, img, x, y):
    """Repeats a frame's edge pixels one pixel outwards into the packing gap, so that a
    frame drawn scaled (or tiled, like theme 1's ground) never picks up its neighbours or
    the gap's nothing at its edges."""
    w, h = img.size
    W, H = sheet.size
    edges = [((0, 0, w, 1), (x, y - 1)), ((0, h - 1, w, h), (x, y + h)),
             ((0, 0, 1, h), (x - 1, y)), ((w - 1, 0, w, h), (x + w, y)),
             ((0, 0, 1, 1), (x - 1, y - 1)), ((w - 1, 0, w, 1), (x + w, y - 1)),
             ((0, h - 1, 1, h), (x - 1, y + h)), ((w - 1, h - 1, w, h), (x + w, y + h))]
    for box, at in edges:
        if 0 <= at[0] and 0 <= at[1] and at[0] + box[2] - box[0] <= W and at[1] + box[3] - box[1] <= H:
            sheet.paste(img.crop(box), at)


def plist_text(frames, texture_name, size):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name, x, y, w, h, tx, ty, W, H in frames:
        # The offset is the trimmed part's centre from the picture's, y up.
        ox, oy = (2 * tx + w - W) // 2, (H - 2 * ty - h) // 2
        lines += ["        <key>%s</key>" % name, "        <dict>",
                  "            <key>frame</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                  "            <key>offset</key>", "            <string>{%d,%d}</string>" % (ox, oy),
                  "            <key>rotated</key>", "            <false/>",
                  "            <key>sourceColorRect</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (tx, ty, w, h),
                  "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % (W, H),
                  "        </dict>"]
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key>", "        <integer>2</integer>",
              "        <key>textureFileName</key>", "        <string>%s</string>" % texture_name,
              "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def describe(look):
    """A look as one short line: the painter and its arguments (pressed = the F form)."""
    words = [look[0]]
    for a in look[1:]:
        if isinstance(a, tuple) and len(a) == 3 and all(isinstance(c, int) for c in a):
            words.append("#%02x%02x%02x" % a)
        elif isinstance(a, list):
            words.append("'%s'" % a[0] + " ...")
        elif isinstance(a, str):
            words.append("'%s'" % a.replace("|", " "))
        elif a is True and look[0] == "button":
            words.append("pressed")
        elif a is not False and a is not None:
            words.append(str(a))
    return " ".join(words)


def build_images():
    from PIL import Image
    entries = manifest.entries()
    homes = {e[3] for e in entries if e[3] != FILE}
    missing = homes - set(manifest.ATLASES)
    assert not missing, missing
    by_atlas = {a: [] for a in manifest.ATLASES}
    drawn = {}
    areas = {}
    for e in entries:
        key = (e[0], e[1], e[2], repr(e[4]))
        if key not in drawn:
            drawn[key] = draw(e)
        img, areas[e[0]] = drawn[key]
        if e[3] == FILE:
            save_png(img, e[0])
        else:
            by_atlas[e[3]].append((e[0], img))
    report = []
    for atlas, items in by_atlas.items():
        names = [n for n, _ in items]
        assert len(names) == len(set(names)), atlas
        trimmed = [trim(img) for _, img in items]
        pos, W, H = pack([part.size for part, _, _ in trimmed])
        sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        frames = []
        for i, (name, img) in enumerate(items):
            part, tx, ty = trimmed[i]
            x, y = pos[i]
            sheet.alpha_composite(part, (x, y))
            extrude(sheet, part, x, y)
            frames.append((name, x, y, part.size[0], part.size[1], tx, ty, img.size[0], img.size[1]))
        frames.sort()
        base = atlas.split("/")[-1]
        save_png(sheet, atlas + ".png")
        with open(out_path(atlas + ".plist"), "w") as f:
            f.write(plist_text(frames, base + ".png", (W, H)))
        report.append("%-14s %4d x %-4d %3d frames" % (atlas, W, H, len(items)))
    with open(out_path("manifest.txt"), "w") as f:
        f.write("# name\twidth\theight\thome (atlas, or 'file' for a standalone image)\tlook\t"
                "areas (opaque share; drawn, text, window: x y w h from the bottom-left; a text's opaque share)\n")
        for name, w, h, home, look in entries:
            f.write("%s\t%d\t%d\t%s\t%s\t%s\n" % (name, w, h, home, describe(look), areas[name]))
        for atlas in manifest.ATLASES:
            f.write("%s.plist\t0\t0\tatlas\n" % atlas)
        for s in sorted(manifest.SOUNDS):
            f.write("%s\t0\t0\tsound\n" % s)
    print("\n".join(report))


# ------------------------------------------------------------------ XML tables

def xml_rows(root, row, rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- written by tools/content/generate.py from tables.py; see BALANCE.md -->",
           "<%s>" % root]
    for r in rows:
        out.append("  <%s>" % row)
        for k, v in r:
            out.append("    <%s>%s</%s>" % (k, v, k))
        out.append("  </%s>" % row)
    out.append("</%s>" % root)
    return "\n".join(out) + "\n"


def fmt(v):
    if isinstance(v, float):
        return ("%.2f" % v).rstrip("0").rstrip(".") if v != int(v) else "%.1f" % v
    return str(v)


def level_kind(slot):
    return "attack" if slot in (5, 9) else "boss" if slot in (6, 10) else "defence"


def build_tables(maps):
    enemies = []
    for eid in sorted(tables.ENEMIES):
        ty, hu, hp, sp, mo, cl, pr = tables.ENEMIES[eid]
        enemies.append([("E_ID", eid), ("E_TY", ty), ("E_HU", fmt(float(hu))), ("E_HP", fmt(float(hp))),
                        ("E_SP", fmt(sp)), ("E_MO", mo), ("E_CL1", cl), ("E_CL2", cl), ("E_CL3", cl),
                        ("E_PR1", fmt(pr)), ("E_PR2", "0.0"), ("E_PR3", "0.0")])
    towers = []
    for t in sorted(tables.TOWERS):
        for lv, (ap, sp, og, ig, ra) in enumerate(tables.TOWERS[t], 1):
            towers.append([("T_ID", t), ("T_LV", lv), ("T_AP", fmt(float(ap))), ("T_SP", fmt(sp)),
                           ("T_OG", og), ("T_IG", ig), ("T_RA", fmt(ra))])
    levels, refresh, attacking, people = [], [], [], []
    for mid in range(1, 42):
        theme, slot = (5, 1) if mid == 41 else ((mid - 1) // 10 + 1, (mid - 1) % 10 + 1)
        kind = "defence" if mid == 41 else level_kind(slot)
        routes = {"ABC".index(k) + 1 for k in maps[mid]["routes"]}
        if mid == 41:
            offer, gold, limit = [1, 2, 3, 4, 5], 500, 0
            waves = tables.guided_waves()
        elif kind == "attack":
            offer, gold, limit = tables.PEOPLE[(theme, slot)], 0, 0
        else:
            offer = tables.offered(theme, slot)
            gold = tables.start_gold(theme, slot)
            limit = tables.boss_time(theme, slot) if kind == "boss" else 0
            waves = (tables.boss_waves(theme, slot) if kind == "boss"
                     else tables.defence_waves(theme, slot, routes))
        row = [("L_MID", mid), ("L_NA", "map%d.tmx" % mid), ("L_M", gold)]
        if kind == "attack":
            row += [("L_T%d" % k, offer[k - 1]) for k in range(1, 6)]
            row += [("L_T%d" % k, 0) for k in range(6, 11)]
        else:
            row += [("L_T%d" % k, 1 if k in offer else 0) for k in range(1, 11)]
        row.append(("L_T", limit))
        levels.append(row)
        if kind == "attack":
            cells = maps[mid]["attack_cells"]
            total = 0
            for w, (rt, hpf, counts, towers_w) in enumerate(tables.attack_waves(theme, slot, cells), 1):
                refresh.append([("R_MID", mid), ("R_WN", w), ("R_T", fmt(rt)), ("R_EID1", 0), ("R_EN1", 0),
                                ("R_EID2", 0), ("R_EN2", 0), ("R_EID3", 0), ("R_EN3", 0), ("R_HP", fmt(hpf))])
                for r, c, ty, lv in towers_w:
                    attacking.append([("A_MID", mid), ("A_WN", w), ("A_TO", 1), ("A_CY", r), ("A_CX", c),
                                      ("A_TY", ty), ("A_LE", lv)])
                total += len(towers_w)
                people.append([("P_MID", mid), ("P_WN", w)] + [("P_CO%d" % k, counts[k - 1]) for k in range(1, 6)]
                              + [("P_TCO", total)])
            continue
        for w, (rt, groups, hpf) in enumerate(waves, 1):
            g = list(groups) + [(0, 0)] * (3 - len(groups))
            refresh.append([("R_MID", mid), ("R_WN", w), ("R_T", fmt(rt)),
                            ("R_EID1", g[0][0]), ("R_EN1", g[0][1]), ("R_EID2", g[1][0]), ("R_EN2", g[1][1]),
                            ("R_EID3", g[2][0]), ("R_EN3", g[2][1]), ("R_HP", fmt(hpf))])
    for fname, root, row, rows in (("Enemy", "Enemys", "EnemyDate", enemies),
                                   ("Tower", "Towers", "TowerDate", towers),
                                   ("Level", "Levels", "LevelDate", levels),
                                   ("Refresh", "Refreshs", "RefreshDate", refresh),
                                   ("Attacking", "Attackings", "AttackingData", attacking),
                                   ("People", "Peoples", "PeopleData", people)):
        with open(out_path("xml/%s.xml" % fname), "w") as f:
            f.write(xml_rows(root, row, rows))
    print("tables: %d enemies, %d tower rows, %d levels, %d waves, %d attack towers, %d people rows"
          % (len(enemies), len(towers), len(levels), len(refresh), len(attacking), len(people)))


# ------------------------------------------------------------------ sounds

def write_wav(path, samples):
    import wave
    import numpy as np
    import music
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(music.RATE)
        w.writeframes(pcm)


def build_sounds():
    import music
    tmp = tempfile.mkdtemp()
    try:
        for name, what in sorted(manifest.SOUNDS.items()):
            if what[0] == "music":
                samples, rate = music.render(what[1]), "32"
            else:
                samples, rate = music.normalized(music.effect(*what[1:])), "24"
            wav = os.path.join(tmp, "s.wav")
            write_wav(wav, samples)
            # CBR with LAME's gapless header (encoder delay and padding): the loops stay seamless
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", rate, "--resample", "22.05",
                            "--noreplaygain", "--id3v2-only", "--tt", os.path.basename(name),
                            wav, out_path(name)], check=True)
    finally:
        shutil.rmtree(tmp)
    print("sounds: %d" % len(manifest.SOUNDS))


def main():
    only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
    maps = levelmaps.read_maps()
    if only in (None, "tables"):
        build_tables(maps)
    if only in (None, "maps"):
        levelmaps.write_maps(maps, out_path, save_png)
    if only in (None, "images"):
        build_images()
    if only in (None, "sounds"):
        build_sounds()


if __name__ == "__main__":
    main()
