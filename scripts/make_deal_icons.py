#!/usr/bin/env python3
"""Writes the four small weekend-deal icons under data/deals/icons (64x64 RGBA PNGs)."""
import math
import os
import struct
import zlib

SIZE = 64
ICONS = {
    "cash.png": ((61, 190, 90), "bill"),
    "diamonds.png": ((120, 200, 255), "gem"),
    "profit.png": ((242, 194, 48), "arrow"),
    "timewarp.png": ((190, 120, 255), "clock"),
}


def inside(shape, x, y):
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, y - cy
    if shape == "bill":
        return abs(dx) < 28 and abs(dy) < 17
    if shape == "gem":
        return abs(dx) + abs(dy) < 28
    if shape == "arrow":
        return (abs(dx) < 8 and -4 < dy < 26) or (dy <= -4 and abs(dx) < (dy + 30))
    return math.hypot(dx, dy) < 28 and not (math.hypot(dx, dy) < 22 and not (abs(dx) < 3 and dy < 0) and not (abs(dy) < 3 and dx > 0))


def png(colour, shape):
    rows = b""
    for y in range(SIZE):
        row = b"\x00"
        for x in range(SIZE):
            row += bytes(colour) + (b"\xff" if inside(shape, x, y) else b"\x00")
        rows += row
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "deals", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, (colour, shape) in ICONS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(colour, shape))
