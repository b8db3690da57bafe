#!/usr/bin/python3
# Generates the game's stand-in content under Resources/: every image of manifest.py
# (standalone PNGs and packed atlases with their plists), the six XML tables, the 41 TMX
# maps with their tileset, the sounds, and Resources/manifest.txt for the content check.
#
# Usage: /usr/bin/python3 tools/content/generate.py [--only images|tables|maps|sounds]
# Needs Debian's python3-pil, fonts-dejavu-core, sox and lame. Output is deterministic.
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
import base64
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))

import manifest  # noqa: E402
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
    img.save(out_path(name), optimize=True)


# ------------------------------------------------------------------ images and atlases

def draw(entry):
    name, w, h, home, look = entry
    img = paint.PAINTERS[look[0]](w, h, *look[1:])
    assert img.size == (w, h), (name, img.size)
    return img


def shelf(sizes, order, width):
    pos, x, y, row = {}, 0, 0, 0
    for i in order:
        w, h = sizes[i]
        if x + w + PAD > width:
            x, y, row = 0, y + row, 0
        pos[i] = (x, y)
        x += w + PAD
        row = max(row, h + PAD)
    return pos, y + row


def pack(sizes):
    """Shelf packing, tallest first, on the power-of-two sheet of least area (at most
    MAX_ATLAS a side). Returns (positions, width, height)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    best = None
    width = 64
    while width <= MAX_ATLAS:
        if width >= max(w for w, _ in sizes) + PAD:
            pos, used = shelf(sizes, order, width)
            height = 64
            while height < used:
                height *= 2
            if height <= MAX_ATLAS and (best is None or width * height < best[1] * best[2]):
                best = (pos, width, height)
        width *= 2
    if best is None:
        raise SystemExit("atlas larger than %d x %d" % (MAX_ATLAS, MAX_ATLAS))
    return best


def plist_text(frames, texture_name, size):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name, x, y, w, h in frames:
        lines += ["        <key>%s</key>" % name, "        <dict>",
                  "            <key>frame</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                  "            <key>offset</key>", "            <string>{0,0}</string>",
                  "            <key>rotated</key>", "            <false/>",
                  "            <key>sourceColorRect</key>", "            <string>{{0,0},{%d,%d}}</string>" % (w, h),
                  "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % (w, h),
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
    for e in entries:
        key = (e[0], e[1], e[2], repr(e[4]))
        if key not in drawn:
            drawn[key] = draw(e)
        if e[3] == FILE:
            save_png(drawn[key], e[0])
        else:
            by_atlas[e[3]].append((e[0], drawn[key]))
    report = []
    for atlas, items in by_atlas.items():
        names = [n for n, _ in items]
        assert len(names) == len(set(names)), atlas
        pos, W, H = pack([img.size for _, img in items])
        sheet = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        frames = []
        for i, (name, img) in enumerate(items):
            x, y = pos[i]
            sheet.alpha_composite(img, (x, y))
            frames.append((name, x, y, img.size[0], img.size[1]))
        frames.sort()
        base = atlas.split("/")[-1]
        save_png(sheet, atlas + ".png")
        with open(out_path(atlas + ".plist"), "w") as f:
            f.write(plist_text(frames, base + ".png", (W, H)))
        report.append("%-14s %4d x %-4d %3d frames" % (atlas, W, H, len(items)))
    with open(out_path("manifest.txt"), "w") as f:
        f.write("# name\twidth\theight\thome (atlas, or 'file' for a standalone image)\tlook\n")
        for name, w, h, home, look in entries:
            f.write("%s\t%d\t%d\t%s\t%s\n" % (name, w, h, home, describe(look)))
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


# ------------------------------------------------------------------ maps

COLS, ROWS, CELL = 14, 8, 80
THEME_COLOURS = {  # ground, path, pad
    1: ((96, 160, 70), (200, 170, 110), (70, 120, 55)),
    2: ((170, 140, 90), (120, 95, 70), (140, 110, 70)),
    3: ((110, 115, 125), (70, 60, 55), (90, 95, 105)),
    4: ((220, 228, 240), (150, 160, 185), (190, 200, 220)),
    5: ((120, 170, 90), (210, 180, 120), (90, 135, 70)),
}
TILE_KINDS = ("ground", "path", "pad")


def parse_map(mid):
    path = os.path.join(HERE, "maps", "map%d.txt" % mid)
    theme, grid = None, []
    with open(path) as f:
        for line in f:
            line = "" if line.lstrip().startswith("#") else line.strip()
            if not line:
                continue
            if line.startswith("theme"):
                theme = int(line.split()[1])
                continue
            toks = line.split()
            if len(toks) != COLS:
                raise SystemExit("%s: a grid row needs %d cells: %r" % (path, COLS, line))
            grid.append(toks)
    if len(grid) != ROWS or theme is None:
        raise SystemExit("%s: needs a theme line and %d grid rows" % (path, ROWS))
    grid.reverse()  # grid[row][col], row 0 at the bottom
    objects, routes, tiles, attack_cells = [], {}, [], []
    for r in range(ROWS):
        for c in range(COLS):
            tok = grid[r][c]
            props = []
            kind = "ground"
            if tok == "=":
                kind = "path"
            elif tok in ("o", "T"):
                kind = "pad"
                props.append(("type", 1))
                if tok == "T":
                    attack_cells.append((ROWS - r, c + 1))
            elif tok[0] in "YR" and tok[1:].isdigit():
                props.append(("obstacleY" if tok[0] == "Y" else "obstacleR", int(tok[1:])))
            elif tok not in (".", "r"):
                kind = "path"
                for part in tok.split("/"):
                    if part[0] not in "ABC" or not part[1:].isdigit():
                        raise SystemExit("%s: unknown cell %r at column %d, row %d" % (path, tok, c, r))
                    routes.setdefault(part[0], {})[int(part[1:])] = (c, r)
                    props.append(("waypoint" + part[0], int(part[1:])))
            tiles.append((r, c, kind))
            if props:
                objects.append((c, r, props))
    ordered = {}
    for name, pts in routes.items():
        nums = sorted(pts)
        if nums != list(range(1, len(nums) + 1)):
            raise SystemExit("%s: route %s numbers %s are not 1..n" % (path, name, nums))
        ordered[name] = [pts[n] for n in nums]
    return {"theme": theme, "grid": grid, "objects": objects, "routes": ordered,
            "tiles": tiles, "attack_cells": sorted(attack_cells)}


def check_map(mid, m):
    path = "maps/map%d.txt" % mid
    boss = mid != 41 and (mid - 1) % 10 + 1 in (6, 10)
    if "A" not in m["routes"] or len(m["routes"]["A"]) < 2:
        raise SystemExit("%s: route A needs at least two waypoints" % path)
    for name, pts in m["routes"].items():
        legs = list(zip(pts, pts[1:])) + ([(pts[-1], pts[0])] if boss else [])
        for (c0, r0), (c1, r1) in legs:
            if c0 != c1 and r0 != r1:
                raise SystemExit("%s: route %s leg %s-%s is not straight" % (path, name, (c0, r0), (c1, r1)))
            cs = range(min(c0, c1), max(c0, c1) + 1)
            rs = range(min(r0, r1), max(r0, r1) + 1)
            for c in cs:
                for r in rs:
                    if m["grid"][r][c] in (".", "o", "T", "r") or m["grid"][r][c][0] in "YR":
                        raise SystemExit("%s: route %s crosses cell (%d, %d) off the road" % (path, name, c, r))


def tileset_image():
    from PIL import Image, ImageDraw
    img = Image.new("RGBA", (len(TILE_KINDS) * CELL, 5 * CELL), (0, 0, 0, 255))
    d = ImageDraw.Draw(img)
    for t in range(1, 6):
        for k, kind in enumerate(TILE_KINDS):
            rgb = THEME_COLOURS[t][k]
            x, y = k * CELL, (t - 1) * CELL
            d.rectangle((x, y, x + CELL - 1, y + CELL - 1), fill=rgb + (255,))
            if kind == "ground":
                for j in range(5):
                    px, py = x + (j * 29) % 70 + 5, y + (j * 47) % 70 + 5
                    d.line((px, py, px + 3, py - 5), fill=paint.shade(rgb, 0.8) + (255,), width=2)
            elif kind == "path":
                d.rectangle((x, y, x + CELL - 1, y + CELL - 1), outline=paint.shade(rgb, 0.85) + (255,), width=2)
            else:
                d.rectangle((x + 6, y + 6, x + CELL - 7, y + CELL - 7), fill=paint.shade(rgb, 1.15) + (255,),
                            outline=paint.shade(rgb, 0.7) + (255,), width=3)
    img.save(out_path("tmx/tiles.png"), optimize=True)


def tmx_text(mid, m):
    t = m["theme"]
    gid = {kind: (t - 1) * len(TILE_KINDS) + k + 1 for k, kind in enumerate(TILE_KINDS)}
    data = [0] * (COLS * ROWS)
    for r, c, kind in m["tiles"]:
        data[(ROWS - 1 - r) * COLS + c] = gid[kind]  # tile rows run top-down
    raw = b"".join(struct.pack("<I", g) for g in data)
    enc = base64.b64encode(zlib.compress(raw, 9)).decode()
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="%d" '
           'tileheight="%d">' % (COLS, ROWS, CELL, CELL),
           ' <tileset firstgid="1" name="ground" tilewidth="%d" tileheight="%d">' % (CELL, CELL),
           '  <image source="tiles.png" width="%d" height="%d"/>' % (len(TILE_KINDS) * CELL, 5 * CELL),
           ' </tileset>',
           ' <layer name="ground" width="%d" height="%d">' % (COLS, ROWS),
           '  <data encoding="base64" compression="zlib">%s</data>' % enc,
           ' </layer>',
           ' <objectgroup name="object" width="%d" height="%d">' % (COLS, ROWS)]
    # An object covers its cell: x, y is the cell's top-left corner in the file's top-down
    # pixels, so that the loader's upward y (map height - y - height) is the cell's bottom.
    for n, (c, r, props) in enumerate(m["objects"], 1):
        out.append('  <object name="o%d" x="%d" y="%d" width="%d" height="%d">'
                   % (n, c * CELL, (ROWS - 1 - r) * CELL, CELL, CELL))
        out.append("   <properties>")
        for k, v in props:
            out.append('    <property name="%s" value="%d"/>' % (k, v))
        out.append("   </properties>")
        out.append("  </object>")
    out += [" </objectgroup>", "</map>", ""]
    return "\n".join(out)


def build_maps():
    maps = {}
    for mid in range(1, 42):
        m = parse_map(mid)
        check_map(mid, m)
        maps[mid] = m
    return maps


def write_maps(maps):
    tileset_image()
    for mid, m in maps.items():
        with open(out_path("tmx/map%d.tmx" % mid), "w") as f:
            f.write(tmx_text(mid, m))
    print("maps: %d" % len(maps))


# ------------------------------------------------------------------ sounds

def sox_recipe(kind, secs, hz):
    d = "%.3f" % secs
    return {
        "tune": ["synth", d, "pluck", "%d" % hz, "pluck", "%d" % int(hz * 1.5), "remix", "-",
                 "tremolo", "2", "40", "fade", "0.05", d, "0.3"],
        "blip": ["synth", d, "square", "%d" % hz, "fade", "0", d, "0.02"],
        "chirp": ["synth", d, "sine", "%d-%d" % (hz, hz * 2), "fade", "0", d, "0.05"],
        "fanfare": ["synth", d, "square", "%d-%d" % (hz, hz * 2), "fade", "0.02", d, "0.3"],
        "fall": ["synth", d, "sawtooth", "%d-%d" % (hz, max(40, hz // 3)), "fade", "0", d, "0.05"],
        "noise": ["synth", d, "brownnoise", "fade", "0", d, "0.2"],
        "beat": ["synth", d, "sine", "%d" % hz, "tremolo", "2", "100", "fade", "0", d, "0.1"],
        "thud": ["synth", d, "sine", "%d-%d" % (hz * 2, hz), "fade", "0", d, "0.2"],
        "buzz": ["synth", d, "sawtooth", "%d" % hz, "fade", "0", d, "0.03"],
        "zap": ["synth", d, "square", "%d-%d" % (hz, hz // 4), "fade", "0", d, "0.05"],
        "whoosh": ["synth", d, "pinknoise", "fade", "0.05", d, "0.15"],
        "boom": ["synth", d, "brownnoise", "lowpass", "300", "fade", "0", d, "0.35"],
        "crackle": ["synth", d, "whitenoise", "tremolo", "30", "90", "fade", "0", d, "0.05"],
        "hum": ["synth", d, "triangle", "%d" % hz, "tremolo", "12", "60", "fade", "0", d, "0.1"],
    }[kind]


def build_sounds():
    tmp = tempfile.mkdtemp()
    try:
        for name, (kind, secs, hz) in sorted(manifest.SOUNDS.items()):
            wav = os.path.join(tmp, "s.wav")
            subprocess.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", "-b", "16", wav]
                           + sox_recipe(kind, secs, hz) + ["gain", "-n", "-3"], check=True)
            rate = "32" if kind == "tune" else "24"
            subprocess.run(["lame", "--quiet", "-m", "m", "-b", rate, "--resample", "22.05",
                            "--noreplaygain", "--id3v2-only", "--tt", os.path.basename(name),
                            wav, out_path(name)], check=True)
    finally:
        shutil.rmtree(tmp)
    print("sounds: %d" % len(manifest.SOUNDS))


def main():
    only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
    maps = build_maps()
    if only in (None, "tables"):
        build_tables(maps)
    if only in (None, "maps"):
        write_maps(maps)
    if only in (None, "images"):
        build_images()
    if only in (None, "sounds"):
        build_sounds()


if __name__ == "__main__":
    main()
