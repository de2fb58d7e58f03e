#!/usr/bin/env python3
"""Writes DelphiColors.png, the named-colour chart: 406 x 485, 24 bits per pixel,
and DelphiColors@2x.png, the same chart drawn twice as large for scaled screens,
and ../forms/DelphiColorsTable.cpp, the chart's text from the same rows, which a
screen reader reads in the picture's place (`make_chart.py --table` prints it).

The lines, fills and swatches are laid down pixel by pixel here; ImageMagick
renders only the texts (Tahoma from fonts-wine), which are then copied in.
Run it after changing the chart; the PNG is committed."""
import subprocess
import sys

import png

WIDTH, HEIGHT = 406, 485
FONT_DIR = "/usr/share/wine/fonts"
TEXT_PX = 11                      # character height of every text, in pixels
TEXT_INDENT = 7                   # body text starts this far right of its column's left edge

BAND = (0xF3, 0xF3, 0xF3)         # header rows 0, 1, 23 and the leftmost column
HEADER = (0xFF, 0xFF, 0xFF)       # header rows 2 to 22
DIVIDER = (0xE3, 0xE3, 0xE3)      # vertical lines between the columns, below the header
ROW_LINE = (0xCC, 0xCC, 0xCC)     # the line under each row
CELL = (0xEE, 0xEE, 0xEE)

HEADER_BOTTOM = 23                # last row of the header band
FIRST_ROW_TOP = 24
# (heading, first x, last x) of each column.
COLUMNS = [("Value", 1, 96), ("Meaning", 98, 276), ("Hex Value", 278, 360), ("Color", 362, 405)]
DIVIDERS = [97, 277, 361]

# Value, meaning, hex text, swatch as drawn (RRGGBB). Some swatches differ from their text on purpose.
ROWS = [
    ("clNone", "Represents no colors (black)", "$1FFFFFFF", 0x000000),
    ("clAqua", "Aqua", "$FFFF00", 0x00FFFF),
    ("clBlack", "Black", "$000000", 0x000000),
    ("clBlue", "Blue", "$FF0000", 0x0000FF),
    ("clCream", "Cream", "$F0FBFF", 0xF0FBFF),
    ("clDkGray", "Dark Grey", "$808080", 0x808080),
    ("clFuchsia", "Fuchsia", "$FF00FF", 0xFF00FF),
    ("clGray", "Gray", "$808080", 0x808080),
    ("clGreen", "Green", "$008000", 0x008000),
    ("clLime", "Lime Green", "$00FF00", 0x00FF00),
    ("clLtGray", "Light Gray", "$C0C0C0", 0xD3D3D3),
    ("clMaroon", "Maroon", "$000080", 0x800000),
    ("clMedGray", "Medium Gray", "$A4A0A0", 0xA4A0A0),
    ("clMoneyGreen", "Mint Green", "$C0DCC0", 0xC0DCC0),
    ("clNavy", "Navy Blue", "$800000", 0x000080),
    ("clOlive", "Olive Green", "$008080", 0x808000),
    ("clPurple", "Purple", "$800080", 0x800080),
    ("clRed", "Red", "$0000FF", 0xFF0000),
    ("clSilver", "Silver", "$C0C0C0", 0xC0C0C0),
    ("clSkyBlue", "Sky Blue", "$F0CAA6", 0x87CEEB),
    ("clTeal", "Teal", "$808000", 0x008080),
    ("clWhite", "White", "$FFFFFF", 0xFFFFFF),
    ("clYellow", "Yellow", "$00FFFF", 0xFFFF00),
]
ROW_HEIGHT = 19
TALL_ROW = 9                      # "clLime" is one pixel taller
assert len(ROWS) == 23


TITLE = "Named colors in Delphi"


def row_spans():
    """(top, height) of each body row; a one-pixel line follows each."""
    top = FIRST_ROW_TOP
    for i in range(len(ROWS)):
        h = ROW_HEIGHT + (1 if i == TALL_ROW else 0)
        yield top, h
        top += h + 1


def rgb(v):
    return ((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)


def render_text(text, background, bold, px=TEXT_PX):
    """The text on its background as rows of RGB tuples, one line high."""
    font = f"{FONT_DIR}/{'tahomabd' if bold else 'tahoma'}.ttf"
    ppm = subprocess.run(
        ["convert", "-background", "#%02X%02X%02X" % background, "-fill", "black", "-font", font,
         "-density", "72", "-pointsize", str(px), "label:" + text, "-depth", "8", "ppm:-"],
        check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maxval, each followed by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    data = ppm[pos:]
    return [[tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def paste(img, text_px, left, top, right, bottom):
    """Copies the text in, clipped to the box [left, right] x [top, bottom]."""
    for dy, line in enumerate(text_px):
        y = top + dy
        if y > bottom:
            break
        for dx, px in enumerate(line):
            x = left + dx
            if x > right:
                break
            if y >= top and x >= left:
                img[y][x] = px


def build(k=1):
    """The chart with every pixel a k x k block and the texts drawn k times
    as large, for screens scaled k times."""
    img = [[CELL] * (WIDTH * k) for _ in range(HEIGHT * k)]

    def put(x, y, c):
        for yy in range(y * k, (y + 1) * k):
            img[yy][x * k:(x + 1) * k] = [c] * k

    # Header band.
    for y in range(HEADER_BOTTOM + 1):
        for x in range(WIDTH):
            put(x, y, BAND if y in (0, 1, HEADER_BOTTOM) else HEADER)
    header_text_top, header_text_bottom = 2, HEADER_BOTTOM - 1
    for heading, first, last in COLUMNS:
        t = render_text(heading, HEADER, bold=True, px=TEXT_PX * k)
        w, h = len(t[0]), len(t)
        left = first * k + ((last - first + 1) * k - w) // 2
        top = header_text_top * k + ((header_text_bottom - header_text_top + 1) * k - h) // 2
        paste(img, t, left, top, (last + 1) * k - 1, (header_text_bottom + 1) * k - 1)
    # Body: cells, dividers, swatches, texts, then the line under each row.
    for (value, meaning, hex_text, swatch), (top, h) in zip(ROWS, row_spans()):
        bottom = top + h - 1
        for y in range(top, bottom + 1):
            for x in DIVIDERS:
                put(x, y, DIVIDER)
            for x in range(COLUMNS[3][1], COLUMNS[3][2] + 1):
                put(x, y, rgb(swatch))
        for text, (_, first, last) in zip((value, meaning, hex_text), COLUMNS):
            t = render_text(text, CELL, bold=False, px=TEXT_PX * k)
            paste(img, t, (first + TEXT_INDENT) * k, top * k + (h * k - len(t)) // 2, (last + 1) * k - 1,
                  (bottom + 1) * k - 1)
        for x in range(WIDTH):
            put(x, bottom + 1, ROW_LINE)
    # The leftmost column runs the whole height.
    for y in range(HEIGHT):
        put(0, y, BAND)
    return img


def table_source():
    """The chart's text as the C++ table the chart's window hands the layer."""
    def text(s):
        return 'u"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'

    spans = list(row_spans())
    edges = [top for top, _ in spans] + [spans[-1][0] + spans[-1][1] + 1]
    lines = [
        "// Written by resources/make_chart.py from the rows it draws the chart with:",
        "// run it again after changing them.",
        '#include "DelphiColors.h"',
        "",
        "namespace {",
        "const char16_t* const kHeaders[] = {%s};" % ", ".join(text(heading) for heading, _, _ in COLUMNS),
        "// Value, meaning, hex text, and the swatch as drawn.",
        "const char16_t* const kRows[][%d] = {" % len(COLUMNS),
    ]
    for value, meaning, hex_text, swatch in ROWS:
        cells = (value, meaning, hex_text, "#%06X" % swatch)
        lines.append("    {%s}," % ", ".join(text(c) for c in cells))
    lines += [
        "};",
        "}  // namespace",
        "",
        "TAccessibleTable DelphiColorsTable() {",
        "  TAccessibleTable t;",
        "  t.Name = %s;" % text(TITLE),
        "  t.Headers.assign(std::begin(kHeaders), std::end(kHeaders));",
        "  for (const auto& row : kRows) t.Rows.emplace_back(std::begin(row), std::end(row));",
        "  t.ColumnEdges = {%s};" % ", ".join(str(x) for x in [first for _, first, _ in COLUMNS] + [WIDTH]),
        "  t.RowEdges = {%s," % ", ".join(str(y) for y in edges[:12]),
        "                %s};" % ", ".join(str(y) for y in edges[12:]),
        "  t.HeaderTop = 0;",
        "  return t;",
        "}",
    ]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    here = __file__.rsplit("/", 1)[0]
    if sys.argv[1:] == ["--table"]:
        sys.stdout.write(table_source())
    elif len(sys.argv) > 1:
        png.write(sys.argv[1], build())
    else:
        png.write(here + "/DelphiColors.png", build())
        png.write(here + "/DelphiColors@2x.png", build(2))  # for screens scaled 2 times
        with open(here + "/../forms/DelphiColorsTable.cpp", "w") as f:
            f.write(table_source())
