#!/usr/bin/env python3
"""Draws the home-screen icon (two merging shields on the game's night blue) as a PNG.

usage: make_icon.py SIZE OUT.png
"""
import struct
import sys
import zlib


def shade(x, y, n):
    u, v = (x + 0.5) / n, (y + 0.5) / n
    col = (27, 33, 64)
    for cx, cy, c in ((0.38, 0.44, (214, 70, 60)), (0.62, 0.44, (70, 130, 220))):
        dx, dy = abs(u - cx), v - cy
        # A shield: a rounded top half and a point below.
        inside = (dy < 0 and dx * dx + dy * dy < 0.2 ** 2) or (0 <= dy < 0.26 and dx < 0.2 * (1 - dy / 0.26))
        if inside:
            col = c
    if abs(u - 0.5) < 0.05 and 0.2 < v < 0.7:
        col = (250, 200, 60)
    if 0.72 < v < 0.8 and abs(u - 0.5) < 0.22:
        col = (250, 200, 60)
    return col


def main():
    n, out = int(sys.argv[1]), sys.argv[2]
    rows = b"".join(b"\0" + bytes(c for x in range(n) for c in shade(x, y, n)) for y in range(n))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
