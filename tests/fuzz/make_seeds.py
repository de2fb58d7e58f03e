#!/usr/bin/env python3
"""Writes the fuzz harnesses' seed corpora (corpus/<harness>/) and the
hand-made regression inputs (regressions/<harness>/), all small and made
here from nothing, so the repository holds only what this script writes.
Run it again after a change; it writes the same bytes every time.

Regression inputs the fuzzers find are copied into regressions/ by hand
(tests/fuzz/README.md), so this script writes only those it knows."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(folder, name, data):
    path = os.path.join(HERE, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(path, "wb") as f:
        f.write(data)


# ---- ICC profiles: a display's RGB profile, matrix and curves ----------------

def s15(v):
    return struct.pack(">i", int(round(v * 65536)))


def xyz(x, y, z):
    return b"XYZ " + bytes(4) + s15(x) + s15(y) + s15(z)


def curv(gamma):
    # one entry: a gamma as u8Fixed8
    return b"curv" + bytes(4) + struct.pack(">IH", 1, int(round(gamma * 256))) + bytes(2)


def icc(tags, version=2, pcs=b"XYZ "):
    """A profile from (signature, data) pairs; equal data is stored once."""
    count = len(tags)
    offset = 128 + 4 + 12 * count
    table, data, seen = b"", b"", {}
    for sig, body in tags:
        if body not in seen:
            seen[body] = offset + len(data)
            data += body
            data += bytes(-len(data) % 4)
        table += sig + struct.pack(">II", seen[body], len(body))
    size = offset + len(data)
    header = (struct.pack(">I", size) + bytes(4) + bytes([version, 0x10 if version == 2 else 0x30, 0, 0]) +
              b"mntr" + b"RGB " + pcs + bytes(12) + b"acsp" + bytes(24) + struct.pack(">I", 0) +
              s15(0.9642) + s15(1.0) + s15(0.8249))
    header += bytes(128 - len(header))
    return header + struct.pack(">I", count) + table + data


def matrix_tags(gamma=2.2):
    return [(b"rXYZ", xyz(0.4361, 0.2225, 0.0139)), (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)),
            (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)), (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
            (b"rTRC", curv(gamma)), (b"gTRC", curv(gamma)), (b"bTRC", curv(gamma))]


def mab_b_curves(curve_type):
    """An A2B0 of type mAB holding three B curves alone, of the given type."""
    curve = curve_type + bytes(4) + struct.pack(">I", 0)
    return b"mAB " + bytes(4) + bytes([3, 3, 0, 0]) + struct.pack(">IIIII", 32, 0, 0, 0, 0) + curve * 3


def para(kind, *values):
    return b"para" + bytes(4) + struct.pack(">HH", kind, 0) + b"".join(s15(v) for v in values)


def profiles():
    yield "matrix-gamma22.icc", icc(matrix_tags())
    yield "matrix-gamma10-v4.icc", icc(matrix_tags(1.0), version=4)
    yield "matrix-lab-pcs.icc", icc(matrix_tags(1.8), pcs=b"Lab ")
    srgb_curve = para(3, 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
    yield "matrix-srgb-para.icc", icc(matrix_tags()[:4] + [(s, srgb_curve) for s in (b"rTRC", b"gTRC", b"bTRC")])
    yield "mab-b-curves.icc", icc(matrix_tags() + [(b"A2B0", mab_b_curves(b"curv"))])


# ---- PNG: a screenshot as the portal writes it ----------------------------------

def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png(width, height, rows=None, extra=(), colour_type=2, depth=8, interlace=0):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if rows is None:
        row = bytes(channels * width * depth // 8 + (1 if channels * width * depth % 8 else 0))
        rows = [row] * height
    raw = b"".join(b"\0" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    body = chunk(b"IHDR", ihdr)
    if colour_type == 3:
        body += chunk(b"PLTE", bytes([60, 120, 180, 200, 30, 90]))
    for e in extra:
        body += e
    return PNG_SIGNATURE + body + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def pngs():
    pixels = [bytes([60, 120, 180, 200, 30, 90]), bytes([10, 250, 128, 0, 0, 0])]
    yield "rgb-2x2.png", png(2, 2, pixels)
    yield "rgba-1x1.png", png(1, 1, [bytes([60, 120, 180, 255])], colour_type=6)
    yield "palette-3x1.png", png(3, 1, [bytes([0, 1, 0])], colour_type=3)
    yield "grey16-1x2-interlaced.png", png(1, 2, [bytes([1, 2]), bytes([3, 4])], colour_type=0, depth=16, interlace=1)
    yield "text-chunks.png", png(1, 1, [bytes(3)], extra=[
        chunk(b"tEXt", b"Software\0velmora seed"),
        chunk(b"iTXt", b"Comment\0\0\0\0\0seed"),
        chunk(b"sRGB", b"\0")])


def png_findings():
    """Chunks that declare more bytes than the file holds: libpng (through
    the toolkit's reader) allocated and zeroed 1.4 to 1.9 GB for them."""
    head = PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
    for name, kind, length in (("itxt-1.4gb.png", b"iTXt", 0x5555_5555), ("scal-1.9gb.png", b"sCAL", 0x7100_0000)):
        data = head + struct.pack(">I", length) + kind + b"Comment\0\0\0\0\0" + bytes(20)
        yield name, data[:85] + bytes(max(0, 85 - len(data)))


# ---- grim's PPM -------------------------------------------------------------------

def ppms():
    yield "grim-2x2.ppm", b"P6\n2 2\n255\n" + bytes([60, 120, 180, 200, 30, 90, 10, 250, 128, 0, 0, 0])
    yield "grim-1x1.ppm", b"P6 1 1 255 " + bytes([1, 2, 3])
    yield "grim-3x1-tabs.ppm", b"P6\t3\r\n1\n255\n" + bytes(9)


# ---- texts ------------------------------------------------------------------------

COLOURS = ["#3c78b4", "#FFF", "#3C78B4FF", "rgb(23.5% 47.1% 70.6%)", "rgb(60, 120, 180)", "rgba(60 120 180 / 100%)",
           "hsl(210 50% 47.1%)", "hsl(3.665rad, 50%, 47%)", "hsla(0.5turn 50% 47% / 1)", "hsl(none 0% 50%)",
           "steelblue", "INDIGO", "  White  ", "rgb(1e2 2.5e+1 -3)", "hsl(400grad 10% 10%)"]

TEMPLATES = ["0x%RR%GG%BB", "rgba(%r, %g, %b, 1)", "vec3(%fr, %fg, %fb)", "#%rr%gg%bb", "100%% %r", "%rrr%GG",
             "%\u00e9", "%"]

COMMAND_LINES = [["--pick", "--format=css-hsl"], ["--pick", "--format", "0x%RR%GG%BB", "--copy"],
                 ["--contrast", "#777", "white"], ["--contrast", "rgb(23.5% 47.1% 70.6%)", "black"],
                 ["--pick", "--colour-space=display", "--average", "3", "--no-magnifier"],
                 ["-platform", "xcb", "--pick", "--format=name"], ["--help"], ["--version"], ["--", "x"],
                 ["-display", ":1", "-reverse", "--pick"], ["--colour-space", "srgb"]]

# The first byte is the limit, the rest the text.
QUOTES = [b"\x3c" + "caf\u00e9 \u20ac".encode(), b"\x05\x1b[7mreverse", b"\x02abcdef", b"\x0a\xe2\x80\xaegnp.exe",
          b"\xff\xff\xfe\xc0\xaf\xed\xa0\x80", b"\x08\xc2\x9b2J\x7f\\"]


# ---- the history file and GIMP palettes ---------------------------------------

HISTORIES = ["#3C78B4 2027-01-04T22:30:00Z\n#C81E5A 2027-01-04T22:29:41Z\n#0AFA80\n",
             "#3c78b4\r\n\n   \n#C81E5A\t2000-02-29T00:00:00Z  \n",
             "hello\n#3C78B4 2027-02-29T00:00:00Z\n#GG0000\n#3C78B4\n#3C78B4 2027-01-04T22:30:00Z\n#000000",
             "".join("#%02X%02X%02X 2027-01-04T22:%02d:00Z\n" % (i, 255 - i, 2 * i % 256, i % 60) for i in range(110))]

PALETTES = ["GIMP Palette\nName: Tango\nColumns: 3\n#\n252 233  79\tButter 1\n 46  52  54\tAluminium 6\n",
            "GIMP Palette\n0 0 0\n255 255 255 White\n",
            "\ufeffGIMP Palette\r\nName:  Spaced  \r\n# \u00e9t\u00e9\r\n\r\n   \r\n10\t20 30   two  words \r\n4 5 6",
            "GIMP Palette\nName: \u9752 \U0001F3A8\nColumns: 0\n1 2 3 \u00fcber \"q\" \\ b\n",
            "GIMP Palette\nName: x\n0 0 0 a\nName: late\n",
            "GIMP Palette\n1 2 256 x\n",
            "GIMP Palette\nColumns: 300\n",
            "JASC-PAL\n0100\n3\n"]


def main():
    for name, data in profiles():
        write("corpus/icc_structure", name, data)
        write("corpus/profile", name, data)
    write("regressions/profile", "curve-type-escape.icc",
          icc(matrix_tags() + [(b"A2B0", mab_b_curves(b"\x1b[7m"))]))
    for name, data in pngs():
        write("corpus/png", name, data)
    for name, data in png_findings():
        write("regressions/png", name, data)
    for name, data in ppms():
        write("corpus/ppm", name, data)
    for i, text in enumerate(COLOURS):
        write("corpus/css_colour", "%02d.txt" % i, text)
    for i, text in enumerate(TEMPLATES):
        write("corpus/template", "%02d.txt" % i, text)
    # Found by the template harness: an overlong lead byte after the % was
    # named with its continuation byte, as if the two were one character.
    write("regressions/template", "overlong-after-percent.txt", b"%\xc1\x8c")
    write("regressions/template", "e-acute-after-percent.txt", "%\u00e9")
    for i, args in enumerate(COMMAND_LINES):
        write("corpus/command_line", "%02d.args" % i, "\0".join(args))
    for i, data in enumerate(QUOTES):
        write("corpus/message_quote", "%02d.bin" % i, data)
    for i, text in enumerate(HISTORIES):
        write("corpus/history_file", "%02d.txt" % i, text)
    for i, text in enumerate(PALETTES):
        write("corpus/gimp_palette", "%02d.gpl" % i, text)
    # Found by the palette harness: a tab inside the palette's name, which
    # GIMP keeps, was refused as a control character.
    write("regressions/gimp_palette", "tab-in-name.gpl", "GIMP Palette\nName: Web\tpage\n60 120 180\tHeader\n")


if __name__ == "__main__":
    main()
