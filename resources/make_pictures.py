#!/usr/bin/env python3
"""Writes the program's pictures: the icon in three sizes and the eyedropper.

Run it after changing a picture's description here; the PNGs are committed."""
import struct
import zlib

# The eyedropper, 32 x 32: '#' black, 'o' glass, '~' ink in the tip, '.' transparent.
# Rows 0-3 and 28-31 are empty. The cursor of the same name is this outline in black and white.
PIPETTE = {
    4: "......................####......",
    5: ".....................######.....",
    6: "....................########....",
    7: ".................###########....",
    8: "................############....",
    9: ".................###########....",
    10: "..................#########.....",
    11: ".................#o#######......",
    12: "................#ooo#####.......",
    13: "...............#ooooo####.......",
    14: "..............#ooooo#.###.......",
    15: ".............#ooooo#...#........",
    16: "............#ooooo#.............",
    17: "...........#ooooo#..............",
    18: "..........#ooooo#...............",
    19: ".........#ooooo#................",
    20: "........#~~~~o#.................",
    21: ".......#~~~~o#..................",
    22: "......#~~~~o#...................",
    23: ".....#~~~~o#....................",
    24: "....#~~~~o#.....................",
    25: "....#~~~o#......................",
    26: "....#~~o#.......................",
    27: "....####........................",
}
COLOURS = {"#": (24, 24, 24, 255), "o": (214, 236, 255, 255), "~": (40, 110, 220, 255), ".": (0, 0, 0, 0)}


def png(path, width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def icon(size):
    # Red over green over blue; the middle band takes the remainder.
    outer = (size + 1) // 3
    bands = [outer, size - 2 * outer, outer]

    def pixel(x, y):
        level = round(255 * x / (size - 1))
        band = 0 if y < bands[0] else (1 if y < bands[0] + bands[1] else 2)
        rgb = [0, 0, 0]
        rgb[band] = level
        return (*rgb, 255)

    return pixel


for size in (16, 32, 48):
    png(f"icon{size}.png", size, size, icon(size))
png("eyedropper.png", 32, 32, lambda x, y: COLOURS[PIPETTE.get(y, "." * 32)[x]])
