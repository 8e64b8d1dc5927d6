#!/usr/bin/env python3
"""Draws the export dialog's logo (logo.png, 64 x 64, RGBA) with nothing but
the standard library: a rounded indigo tile holding a small triangle mesh
whose corners carry normals, the plug-in's subject. Run it again after a
change and commit the picture."""
import math
import struct
import zlib

SIZE = 64
INDIGO = (58, 52, 140)
WHITE = (250, 250, 255)
GOLD = (242, 190, 60)


def inside_rounded(x, y, r=12):
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# A strip of four triangles over five corners, and a normal on each top corner.
corners = [(12, 48), (22, 20), (32, 48), (42, 20), (52, 48)]
edges = [(0, 1), (1, 2), (2, 3), (3, 4), (0, 2), (2, 4), (1, 3)]
normals = [((22, 20), (18, 9)), ((42, 20), (46, 9))]

pixels = bytearray()
for y in range(SIZE):
    pixels.append(0)  # filter: none
    for x in range(SIZE):
        px, py = x + 0.5, y + 0.5
        if not inside_rounded(x, y):
            pixels += bytes((0, 0, 0, 0))
            continue
        colour = INDIGO
        if any(segment_distance(px, py, *corners[a], *corners[b]) < 1.6 for a, b in edges):
            colour = WHITE
        if any(segment_distance(px, py, *a, *b) < 1.6 for a, b in normals):
            colour = GOLD
        if any(math.hypot(px - cx, py - cy) < 3.0 for cx, cy in corners):
            colour = GOLD
        pixels += bytes((*colour, 255))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(pixels), 9))
png += chunk(b"IEND", b"")
with open(__file__.rsplit("/", 1)[0] + "/logo.png" if "/" in __file__ else "logo.png", "wb") as f:
    f.write(png)
