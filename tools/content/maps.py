# The 41 level maps: reads the text sources in maps/, checks them against what the battle
# needs (routes, the bars over the field, the obstacle hint), and writes the TMX files with
# one tileset per theme. maps/README.md describes the source format.
import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
COLS, ROWS, CELL = 14, 8, 80
TOP_ROW = ROWS - 1  # under the battle's top bar on wide screens: ground only
# Tileset layout: every tile is extruded into a gutter so that scaled drawing never samples
# a neighbour tile.
MARGIN, SPACING = 2, 4
# Road connections of a tile, as bits.
N, E, S, W = 1, 2, 4, 8
STEPS = {N: (0, 1), E: (1, 0), S: (0, -1), W: (-1, 0)}


def theme_of(mid):
    return 5 if mid == 41 else (mid - 1) // 10 + 1


def level_kind(mid):
    if mid == 41:
        return "defence"
    slot = (mid - 1) % 10 + 1
    return "attack" if slot in (5, 9) else "boss" if slot in (6, 10) else "defence"


def footprint(kind):
    """Cells of a destructible obstacle relative to its lower-left cell: odd kinds one cell,
    2/6/10/14 two side by side, 4/8/12/16 two by two."""
    if kind % 4 == 0:
        return [(0, 0), (1, 0), (0, 1), (1, 1)]
    if kind % 4 == 2:
        return [(0, 0), (1, 0)]
    return [(0, 0)]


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
    objects, routes, attack_cells = [], {}, []
    obstacles = {}  # lower-left cell -> ("R" | "Y", kind)
    for r in range(ROWS):
        for c in range(COLS):
            tok = grid[r][c]
            props = []
            if tok in ("o", "T"):
                props.append(("type", 1))
                if tok == "T":
                    attack_cells.append((ROWS - r, c + 1))
            elif tok[0] in "YR" and tok[1:].isdigit():
                props.append(("obstacleY" if tok[0] == "Y" else "obstacleR", int(tok[1:])))
                obstacles[(c, r)] = (tok[0], int(tok[1:]))
            elif tok not in (".", "r", "="):
                for part in tok.split("/"):
                    if part[0] not in "ABC" or not part[1:].isdigit():
                        raise SystemExit("%s: unknown cell %r at column %d, row %d" % (path, tok, c, r))
                    routes.setdefault(part[0], {})[int(part[1:])] = (c, r)
                    props.append(("waypoint" + part[0], int(part[1:])))
            if props:
                objects.append((c, r, props))
    ordered = {}
    for name, pts in routes.items():
        nums = sorted(pts)
        if nums != list(range(1, len(nums) + 1)):
            raise SystemExit("%s: route %s numbers %s are not 1..n" % (path, name, nums))
        ordered[name] = [pts[n] for n in nums]
    return {"id": mid, "theme": theme, "grid": grid, "objects": objects, "routes": ordered,
            "obstacles": obstacles, "attack_cells": sorted(attack_cells)}


def is_road(m, c, r):
    tok = m["grid"][r][c]
    return tok == "=" or tok[0] in "ABC"


def legs(m, name):
    pts = m["routes"][name]
    out = list(zip(pts, pts[1:]))
    if level_kind(m["id"]) == "boss":
        out.append((pts[-1], pts[0]))  # the game closes boss routes into loops
    return out


def cells_between(a, b):
    (c0, r0), (c1, r1) = a, b
    return [(c, r) for c in range(min(c0, c1), max(c0, c1) + 1) for r in range(min(r0, r1), max(r0, r1) + 1)]


def covered_cells(m):
    """Cell -> what covers it: ("R", kind) or ("Y", kind) for every footprint cell."""
    out = {}
    for (c, r), (what, kind) in m["obstacles"].items():
        for dc, dr in (footprint(kind) if what == "R" else [(0, 0)]):
            out[(c + dc, r + dr)] = (what, kind)
    return out


def check_map(m):
    """Stops with the map's file and the reason when the map breaks a rule of the battle."""
    mid, kind = m["id"], level_kind(m["id"])
    path = "maps/map%d.txt" % mid

    def fail(why, *args):
        raise SystemExit(path + ": " + why % args)

    if "A" not in m["routes"] or len(m["routes"]["A"]) < 2:
        fail("route A needs at least two waypoints")
    walked = set()  # pairs of neighbouring road cells some route walks between
    for name in m["routes"]:
        for a, b in legs(m, name):
            if a[0] != b[0] and a[1] != b[1]:
                fail("route %s leg %s-%s is not straight", name, a, b)
            run = cells_between(a, b)
            for c, r in run:
                if not is_road(m, c, r):
                    fail("route %s crosses cell (%d, %d) off the road", name, c, r)
            walked.update(frozenset(p) for p in zip(run, run[1:]))
    home = m["routes"]["A"][-1]
    if kind != "boss":
        for name, pts in m["routes"].items():
            if pts[-1] != home:
                fail("route %s ends at %s, not at the home %s", name, pts[-1], home)
        if home[1] > TOP_ROW - 2:
            fail("the home at %s: its points bar would lie under the top bar", home)
    a0, a1 = m["routes"]["A"][:2]
    if a0[1] != a1[1] or abs(a0[0] - a1[0]) < 2:
        fail("route A must leave its entrance along a row for two cells or more: the start arrows lie there")
    cover = covered_cells(m)
    for c in range(COLS):
        if m["grid"][TOP_ROW][c] not in (".",) or (c, TOP_ROW) in cover:
            fail("row %d lies under the top bar: ground only (column %d)", TOP_ROW, c)
    for (c, r), (what, k) in m["obstacles"].items():
        for dc, dr in (footprint(k) if what == "R" else [(0, 0)]):
            cc, rr = c + dc, r + dr
            if not (0 <= cc < COLS and 0 <= rr < TOP_ROW):
                fail("obstacle %s%d at (%d, %d) reaches off the field or under the top bar", what, k, c, r)
            if (dc, dr) != (0, 0) and m["grid"][rr][cc] != "r":
                fail("obstacle %s%d at (%d, %d): mark its cell (%d, %d) with r", what, k, c, r, cc, rr)
    for r in range(ROWS):
        for c in range(COLS):
            if m["grid"][r][c] == "r" and (c, r) not in cover:
                fail("cell (%d, %d) is marked r but no obstacle covers it", c, r)
            if not is_road(m, c, r):
                continue
            for dc, dr in ((1, 0), (0, 1)):
                cc, rr = c + dc, r + dr
                if cc < COLS and rr < ROWS and is_road(m, cc, rr) and frozenset(((c, r), (cc, rr))) not in walked:
                    fail("road cells (%d, %d) and (%d, %d) touch but no route walks between them", c, r, cc, rr)
            if not any((c, r) in p for p in walked):
                fail("road cell (%d, %d) is on no route", c, r)
    if kind != "attack" and not any(w == "R" for w, _ in m["obstacles"].values()):
        fail("%s maps need a destructible obstacle: the obstacle hint may come in any of them", kind)
    if kind == "attack" and not 3 <= len(m["attack_cells"]) <= 7:
        fail("attack maps carry 3 to 7 enemy tower pads (T), every one used")


def read_maps():
    maps = {}
    for mid in range(1, 42):
        m = parse_map(mid)
        check_map(m)
        maps[mid] = m
    return maps


# ------------------------------------------------------------------ tiles and TMX

def road_mask(m, c, r):
    """Which sides of a road cell the road leaves by: its road neighbours, and the field's
    edge at an entrance there (the road comes in from off the map)."""
    mask = 0
    for bit, (dc, dr) in STEPS.items():
        cc, rr = c + dc, r + dr
        if 0 <= cc < COLS and 0 <= rr < ROWS and is_road(m, cc, rr):
            mask |= bit
    starts = {pts[0] for pts in m["routes"].values()}
    if (c, r) in starts:
        if c == 0:
            mask |= W
        elif c == COLS - 1:
            mask |= E
        elif r == 0:
            mask |= S
    return mask


def cell_tiles(m):
    """(column, row) -> tile key: ("road", mask), ("pad",), ("obstacle",) or ("ground", n)."""
    cover = covered_cells(m)
    out = {}
    for r in range(ROWS):
        for c in range(COLS):
            tok = m["grid"][r][c]
            if is_road(m, c, r):
                out[(c, r)] = ("road", road_mask(m, c, r))
            elif tok in ("o", "T"):
                out[(c, r)] = ("pad",)
            elif cover.get((c, r), ("",))[0] == "R":
                out[(c, r)] = ("obstacle",)
            else:
                out[(c, r)] = ("ground", (c * 7 + r * 13 + m["id"] * 5 + (c * r) % 5) % 3)
    return out


def tileset_keys(maps, theme):
    keys = {("ground", 0), ("ground", 1), ("ground", 2), ("pad",), ("obstacle",)}
    for m in maps.values():
        if m["theme"] == theme:
            keys.update(cell_tiles(m).values())
    return sorted(keys)


def extrude(tile, pad):
    """The tile with its edge pixels repeated `pad` pixels outwards."""
    from PIL import Image
    w, h = tile.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad))
    out.paste(tile, (pad, pad))
    for k in range(pad):
        out.paste(tile.crop((0, 0, w, 1)), (pad, k))
        out.paste(tile.crop((0, h - 1, w, h)), (pad, pad + h + k))
    for k in range(pad):
        out.paste(out.crop((pad, 0, pad + 1, h + 2 * pad)), (k, 0))
        out.paste(out.crop((pad + w - 1, 0, pad + w, h + 2 * pad)), (pad + w + k, 0))
    return out


def tileset_image(theme, keys):
    """One row of tiles, each extruded into its gutter."""
    from PIL import Image
    import tiles
    w = MARGIN * 2 + len(keys) * CELL + (len(keys) - 1) * SPACING
    sheet = Image.new("RGBA", (w, CELL + 2 * MARGIN), (0, 0, 0, 0))
    for i, key in enumerate(keys):
        sheet.paste(extrude(tiles.map_tile(theme, key), MARGIN), (i * (CELL + SPACING), 0))
    return sheet


def tmx_text(m, keys):
    theme = m["theme"]
    gid = {k: i + 1 for i, k in enumerate(keys)}
    tiles_of = cell_tiles(m)
    data = [0] * (COLS * ROWS)
    for (c, r), key in tiles_of.items():
        data[(ROWS - 1 - r) * COLS + c] = gid[key]  # tile rows run top-down
    raw = b"".join(struct.pack("<I", g) for g in data)
    enc = base64.b64encode(zlib.compress(raw, 9)).decode()
    width = MARGIN * 2 + len(keys) * CELL + (len(keys) - 1) * SPACING

    def ids(kind):
        return ",".join(str(i) for i, k in enumerate(keys) if k[0] == kind)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<map version="1.0" orientation="orthogonal" width="%d" height="%d" tilewidth="%d" '
           'tileheight="%d">' % (COLS, ROWS, CELL, CELL),
           ' <tileset firstgid="1" name="theme%d" tilewidth="%d" tileheight="%d" spacing="%d" margin="%d" '
           'tilecount="%d" columns="%d">' % (theme, CELL, CELL, SPACING, MARGIN, len(keys), len(keys)),
           # which tiles are what, for tools and the content check (the game reads objects)
           '  <properties>',
           '   <property name="road" value="%s"/>' % ids("road"),
           '   <property name="pad" value="%s"/>' % ids("pad"),
           '   <property name="obstacle" value="%s"/>' % ids("obstacle"),
           '   <property name="ground" value="%s"/>' % ids("ground"),
           '  </properties>',
           '  <image source="tiles%d.png" width="%d" height="%d"/>' % (theme, width, CELL + 2 * MARGIN),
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


def write_maps(maps, out_path, save_png):
    for theme in range(1, 6):
        keys = tileset_keys(maps, theme)
        save_png(tileset_image(theme, keys), "tmx/tiles%d.png" % theme)
        for mid, m in maps.items():
            if m["theme"] == theme:
                with open(out_path("tmx/map%d.tmx" % mid), "w") as f:
                    f.write(tmx_text(m, keys))
    print("maps: %d" % len(maps))
