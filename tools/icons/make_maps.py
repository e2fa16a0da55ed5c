#!/usr/bin/python3
"""Writes the sample working directory's map pictures (data/Map/).

The map view places an NE at (longitude - west) x pixels-per-degree, and
takes at least one pixel a degree, so a picture must be at least as many
pixels wide and high as its map spans degrees. These are drawn at 2 (world),
5 (Asia) and 10 (Europe, and Eurasia, the sample's root map) pixels a
degree: sea, a graticule, and land as rough ellipses, the same land on every
map. The root map is the first view after log-on: at 10 pixels a degree the
sample network's NEs, a few degrees apart, stand apart on it. It is a PNG,
which keeps its large surface of few colours small.

Run:  /usr/bin/python3 tools/icons/make_maps.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "Map")

SEA = (70, 130, 200)
LAND = (120, 175, 95)
COAST = (80, 125, 65)
GRID = (150, 185, 225)

# (longitude, latitude, half width, half height) in degrees.
LAND_SHAPES = [
    (-100, 48, 32, 20), (-85, 62, 25, 10), (-95, 20, 12, 10), (-80, 10, 5, 5),
    (-42, 72, 12, 9),
    (-60, -12, 17, 24), (-68, -40, 8, 14),
    (10, 50, 14, 9), (25, 58, 12, 8), (-4, 40, 6, 4), (13, 43, 3, 4), (-2, 53, 3, 4),
    (20, 8, 24, 24), (30, -18, 12, 17), (47, -19, 3, 6),
    (85, 52, 60, 16), (100, 35, 25, 15), (78, 21, 9, 10), (105, 15, 8, 9), (45, 25, 10, 8),
    (138, 37, 3, 6), (115, 0, 10, 5),
    (134, -25, 18, 11), (172, -42, 3, 5),
]


def is_land(lon, lat):
    if lat < -72:
        return True
    for (x, y, rx, ry) in LAND_SHAPES:
        if ((lon - x) / rx) ** 2 + ((lat - y) / ry) ** 2 <= 1.0:
            return True
    return False


def draw(west, east, north, south, per_degree, grid_step):
    width = int(round((east - west) * per_degree))
    height = int(round((north - south) * per_degree))
    rows = []
    for py in range(height):
        lat = north - (py + 0.5) / per_degree
        row = []
        for px in range(width):
            lon = west + (px + 0.5) / per_degree
            land = is_land(lon, lat)
            # A pixel of land next to the sea is coast.
            if land:
                d = 0.9 / per_degree
                coast = not all(is_land(lon + a, lat + b) for a, b in ((d, 0), (-d, 0), (0, d), (0, -d)))
                colour = COAST if coast else LAND
            else:
                colour = SEA
            on_grid = (abs(math.remainder(lon, grid_step)) <= 0.5 / per_degree or
                       abs(math.remainder(lat, grid_step)) <= 0.5 / per_degree)
            if on_grid and not land:
                colour = GRID
            row.append(colour)
        rows.append(row)
    return width, height, rows


def write_bmp(path, width, height, rows):
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw += b"\0"  # no filter
        for (r, g, b) in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, bounds, per_degree, step, writer, ext in (
        ("World", (-180, 180, 90, -90), 2, 30, write_bmp, ".bmp"),
        ("Europe", (-10, 30, 60, 35), 10, 5, write_bmp, ".bmp"),
        ("Asia", (60, 150, 55, 0), 5, 10, write_bmp, ".bmp"),
        ("Eurasia", (-10, 150, 70, 0), 10, 10, write_png, ".png"),
    ):
        w, h, rows = draw(*bounds, per_degree, step)
        writer(os.path.join(OUT, name + ext), w, h, rows)
        print(name, w, "x", h)


if __name__ == "__main__":
    main()
