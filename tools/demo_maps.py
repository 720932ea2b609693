"""The demo maps, written by gen-demo.py: a synthetic landscape between 20° and 68° east,
42° and 66° north.

demo/maps/layers/     shapefile layers: regions (polygons), lakes (polygons), rivers
                      (polylines), towns (labelled points), and the meteorological
                      stations as a point layer with their keys; attributes in CP1251
demo/maps/tiles/      a four-level pyramid of 256 × 128-pixel JPEG tiles with its QMap.ini
demo/maps/map.ini     raster map with the lakes, rivers and towns over it (meteo section)
demo/maps/vector.ini  vector map only, regions shown (hydro section)
demo/maps/stations.ini the object layer of the meteo stations (section STATIONS)
demo/maps/posts.crd   dated coordinate table of the hydrological posts; post 1 of the
                      list moves four times along a river

Tiles are encoded by cjpeg (Debian package libjpeg-turbo-progs).
"""
import math
import os
import random
import struct
import subprocess
import tempfile

RND = random.Random(1957)
W0, S0, E0, N0 = 20.0, 42.0, 68.0, 66.0
TILE_W, TILE_H = 256, 128  # the same pixels per degree both ways
LEVELS = [(1, 1, 48.0, 24.0), (2, 2, 24.0, 12.0), (4, 4, 12.0, 6.0), (8, 8, 6.0, 3.0)]  # cols, rows, dH, dV


def crlf(lines):
    return "".join(l + "\r\n" for l in lines).encode("cp1251")


# ---- shapefiles -----------------------------------------------------------------------

def write_shapes(base, shape_type, records):
    """records: list of lists of parts, a part a list of (x, y); a point is [[(x, y)]]."""
    shp, shx = bytearray(100), bytearray(100)
    allx, ally = [], []
    for i, parts in enumerate(records):
        pts = [p for part in parts for p in part]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        allx += xs
        ally += ys
        if shape_type == 1:
            content = struct.pack("<idd", 1, xs[0], ys[0])
        else:
            content = struct.pack("<i4dii", shape_type, min(xs), min(ys), max(xs), max(ys), len(parts), len(pts))
            first = 0
            for part in parts:
                content += struct.pack("<i", first)
                first += len(part)
            for x, y in pts:
                content += struct.pack("<dd", x, y)
        shx += struct.pack(">ii", len(shp) // 2, len(content) // 2)
        shp += struct.pack(">ii", i + 1, len(content) // 2) + content
    for buf in (shp, shx):
        buf[0:4] = struct.pack(">i", 9994)
        buf[24:28] = struct.pack(">i", len(buf) // 2)
        buf[28:36] = struct.pack("<ii", 1000, shape_type)
        buf[36:68] = struct.pack("<4d", min(allx), min(ally), max(allx), max(ally))
    with open(base + ".shp", "wb") as f:
        f.write(shp)
    with open(base + ".shx", "wb") as f:
        f.write(shx)


def write_dbf(path, fields, rows):
    """fields: (name, type, length, decimals); rows: lists of values."""
    hlen = 32 + 32 * len(fields) + 1
    rlen = 1 + sum(f[2] for f in fields)
    b = bytearray(struct.pack("<B3BIHH20x", 3, 126, 12, 20, len(rows), hlen, rlen))
    b[29] = 0xC9  # code page 1251
    for name, typ, length, dec in fields:
        b += name.encode("ascii").ljust(11, b"\0") + typ.encode() + b"\0" * 4 + bytes([length, dec]) + b"\0" * 14
    b += b"\r"
    for row in rows:
        b += b" "
        for (name, typ, length, dec), v in zip(fields, row):
            if typ == "N":
                t = ("%*.*f" % (length, dec, v)) if dec else ("%*d" % (length, v))
            else:
                t = str(v).ljust(length)
            b += t.encode("cp1251")[:length]
    b += b"\x1a"
    with open(path, "wb") as f:
        f.write(b)


# ---- the landscape ----------------------------------------------------------------------

GRID = [[RND.random() for _ in range(64)] for _ in range(64)]


def noise(x, y):
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    g = lambda i, j: GRID[j % 64][i % 64]
    a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx
    b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx
    return a + (b - a) * fy


def height(lon, lat):
    return (noise(lon / 6, lat / 6) * 0.6 + noise(lon / 2, lat / 2) * 0.3 + noise(lon * 1.5, lat * 1.5) * 0.1
            + 0.25 * math.sin((lon - 20) / 9) * math.cos((lat - 42) / 7))


LAKES = []
for name in ["Ладожское", "Белое", "Чудское", "Селигер", "Кубенское", "Ильмень", "Онего", "Выгозеро"]:
    LAKES.append(dict(name=name, x=RND.uniform(24, 62), y=RND.uniform(46, 63), r=RND.uniform(0.4, 1.3),
                      ph=RND.uniform(0, 6.3)))


def lake_radius(l, t):
    return l["r"] * (1 + 0.25 * math.sin(3 * t + l["ph"]) + 0.1 * math.cos(5 * t))


def in_lake(lon, lat):
    for l in LAKES:
        dx, dy = (lon - l["x"]) * math.cos(math.radians(l["y"])), lat - l["y"]
        d = math.hypot(dx, dy)
        if d < 1.6 * l["r"] and d < lake_radius(l, math.atan2(dy, dx)):
            return True
    return False


def colour(lon, lat):
    if in_lake(lon, lat):
        return (70, 115, 200)
    h = height(lon, lat)
    if h < 0.45:
        return (120, 175, 95)
    if h < 0.62:
        return (165, 185, 110)
    if h < 0.78:
        return (190, 170, 120)
    return (150, 120, 90)


def write_tiles(folder):
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for lvl, (cols, rows, dh, dv) in enumerate(LEVELS, start=1):
            for c in range(cols):
                for r in range(rows):
                    px = bytearray()
                    for y in range(TILE_H):
                        lat = N0 - r * dv - (y + 0.5) * dv / TILE_H
                        for x in range(TILE_W):
                            px += bytes(colour(W0 + c * dh + (x + 0.5) * dh / TILE_W, lat))
                    ppm = os.path.join(tmp, "t.ppm")
                    with open(ppm, "wb") as f:
                        f.write(b"P6\n%d %d\n255\n" % (TILE_W, TILE_H) + px)
                    with open(os.path.join(folder, "dm%d_%d_%d.jpg" % (lvl, c, r)), "wb") as f:
                        f.write(subprocess.run(["cjpeg", "-quality", "80", ppm], check=True,
                                               stdout=subprocess.PIPE).stdout)
    with open(os.path.join(folder, "QMap.ini"), "wb") as f:
        f.write(crlf(["[Com]", "Edges=%g,%g,%g,%g" % (W0, S0, E0, N0), "Prefix=dm", "nLvl=4",
                      "nVert=" + ",".join(str(l[1]) for l in LEVELS), "nHorz=" + ",".join(str(l[0]) for l in LEVELS),
                      "hCell=" + ",".join([str(TILE_H)] * 4), "wCell=" + ",".join([str(TILE_W)] * 4),
                      "dVert=" + ",".join("%g" % l[3] for l in LEVELS), "dHorz=" + ",".join("%g" % l[2] for l in LEVELS)]))


def clip(poly, a, b, c):
    """Keeps the part of a convex polygon where a*x + b*y <= c."""
    out = []
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        fp, fq = a * p[0] + b * p[1] - c, a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0) != (fq < 0) and fp != fq:
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


REGION_NAMES = ["Московская", "Тверская", "Ярославская", "Вологодская", "Архангельская", "Новгородская",
                "Псковская", "Смоленская", "Калужская", "Тульская", "Минская", "Витебская", "Гомельская",
                "Костромская", "Кировская", "Пермская", "Оренбургская", "Самарская"]


def regions():
    seeds = [(RND.uniform(W0, E0), RND.uniform(S0, N0)) for _ in REGION_NAMES]
    out = []
    for i, (sx, sy) in enumerate(seeds):
        cell = [(W0, S0), (E0, S0), (E0, N0), (W0, N0)]
        for j, (tx, ty) in enumerate(seeds):
            if i != j:
                a, b = tx - sx, ty - sy
                cell = clip(cell, a, b, (tx * tx + ty * ty - sx * sx - sy * sy) / 2)
        ring = [(round(x, 4), round(y, 4)) for x, y in cell]
        out.append((REGION_NAMES[i], ring + [ring[0]]))
    return out


def rivers():
    out = []
    for name in ["Волга", "Ока", "Кама", "Сухона", "Мста", "Угра", "Молога", "Шексна"]:
        x, y = RND.uniform(24, 60), RND.uniform(50, 64)
        heading = RND.uniform(0, 2 * math.pi)
        pts = [(x, y)]
        for _ in range(RND.randint(40, 90)):
            heading += RND.uniform(-0.5, 0.5)
            x = min(max(x + 0.25 * math.cos(heading), W0), E0)
            y = min(max(y + 0.15 * math.sin(heading), S0), N0)
            pts.append((round(x, 4), round(y, 4)))
        out.append((name, pts))
    return out


def write_maps(out, meteo_stations, hydro_posts, town_names):
    maps = os.path.join(out, "maps")
    lay = os.path.join(maps, "layers")
    os.makedirs(lay, exist_ok=True)
    reg = regions()
    write_shapes(os.path.join(lay, "regions"), 5, [[ring] for _, ring in reg])
    write_dbf(os.path.join(lay, "regions.dbf"), [("NAME", "C", 20, 0), ("AREA", "N", 8, 1)],
              [[n, abs(sum(ring[k][0] * ring[k + 1][1] - ring[k + 1][0] * ring[k][1]
                           for k in range(len(ring) - 1))) / 2] for n, ring in reg])
    lakes = []
    for l in LAKES:
        ring = []
        for k in range(36):
            t = 2 * math.pi * k / 36
            rr = lake_radius(l, t)
            ring.append((round(l["x"] + rr * math.cos(t) / math.cos(math.radians(l["y"])), 4),
                         round(l["y"] + rr * math.sin(t), 4)))
        lakes.append([ring + [ring[0]]])
    write_shapes(os.path.join(lay, "lakes"), 5, lakes)
    write_dbf(os.path.join(lay, "lakes.dbf"), [("NAME", "C", 24, 0)], [["оз. " + l["name"]] for l in LAKES])
    riv = rivers()
    write_shapes(os.path.join(lay, "rivers"), 3, [[pts] for _, pts in riv])
    write_dbf(os.path.join(lay, "rivers.dbf"), [("NAME", "C", 16, 0)], [[n] for n, _ in riv])
    towns = [(n, round(RND.uniform(22, 66), 3), round(RND.uniform(44, 65), 3), RND.randint(5, 900))
             for n in town_names]
    write_shapes(os.path.join(lay, "towns"), 1, [[[(x, y)]] for _, x, y, _ in towns])
    write_dbf(os.path.join(lay, "towns.dbf"), [("NAME", "C", 20, 0), ("POP", "N", 6, 0)],
              [[n, p] for n, _, _, p in towns])
    write_shapes(os.path.join(lay, "stations"), 1, [[[(s["lon"], s["lat"])]] for s in meteo_stations])
    write_dbf(os.path.join(lay, "stations.dbf"), [("ST", "C", 5, 0), ("NAME", "C", 20, 0), ("H", "N", 5, 0)],
              [[s["key"], s["name"], s["h"]] for s in meteo_stations])
    write_tiles(os.path.join(maps, "tiles"))

    layers = [
        ["Name=Области", "FileName=regions", "ObjName=NAME", "PenColor=C: 120 120 120",
         "BrushColor=S: 3 160 250", "Prec=2"],
        ["Name=Озёра", "FileName=lakes", "ObjName=NAME", "PenColor=N: 20+, 40+, 160#",
         "BrushColor=N: 60+, 110+, 210#"],
        ["Name=Реки", "FileName=rivers", "ObjName=NAME", "PenColor=N: 0+, 60+, 200#", "Prec=2"],
        ["Name=Города", "FileName=towns", "ObjName=NAME", "Filter=(POP >= 20)", "PenColor=C: 0 0 0",
         "BrushColor=N: 180+, 0+, 0#", "FontColor=C: 60 0 0", "Rad=2", "DrawScale=10", "TextScale=25",
         "FontSize=8"],
    ]

    def layer_lines(over_raster=False):
        lines = []
        for i, l in enumerate(layers):
            lines += ["[Layer%d]" % i] + l
            if over_raster and l[0] == "Name=Города":
                lines.append("PrcColOver=0")  # the tiles are dark: labels go on them anyway
        return lines

    with open(os.path.join(maps, "map.ini"), "wb") as f:
        f.write(crlf(["[Com]", "Edges=%g,%g,%g,%g" % (W0, S0, E0, N0),
                      "[QMap]", "PathMap=tiles", "ColorCnv=0", "HalfTone=1",
                      "[SMap]", "PathMap=layers", "nLayers=%d" % len(layers), "VisLays=0111", "Prec=1"]
                     + layer_lines(True)))
    with open(os.path.join(maps, "vector.ini"), "wb") as f:
        f.write(crlf(["[Com]", "Edges=%g,%g,%g,%g" % (W0, S0, E0, N0),
                      "[SMap]", "PathMap=layers", "nLayers=%d" % len(layers), "Prec=1"] + layer_lines()))
    with open(os.path.join(maps, "stations.ini"), "wb") as f:
        f.write(crlf(["[STATIONS]", "Name=Метеостанции", "FileName=stations", "KeyName=ST", "KeyLen=5",
                      "ObjName=NAME", "PenColor=C: 0 0 0", "BrushColor=N: 10+, 10+, 250#",
                      "FontColor=C: 0 0 90", "Rad=3", "TextScale=40"]))

    # Posts sorted by key; the first one moves downstream in four steps.
    recs = []
    for i, s in enumerate(sorted(hydro_posts, key=lambda s: int(s["key"]))):
        if i == 0:
            for k, date in enumerate([19500101, 19680701, 19850315, 20040901]):
                recs.append(struct.pack("<iffi", int(s["key"]), s["lat"] - 0.3 * k, s["lon"] + 0.4 * k, date))
        else:
            recs.append(struct.pack("<iffi", int(s["key"]), s["lat"], s["lon"], 19500101))
    with open(os.path.join(maps, "posts.crd"), "wb") as f:
        f.write(b"".join(recs))
