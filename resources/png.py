"""Writes a picture as an 8-bit PNG, for the scripts that make the committed
pictures (make_pictures.py, make_chart.py)."""
import struct
import zlib


def write(path, rows):
    """Writes rows of pixels, top first: every pixel an (r, g, b) tuple, or
    (r, g, b, a) for a picture with transparency, each channel 0 to 255."""
    channels = len(rows[0][0])
    colour_type = {3: 2, 4: 6}[channels]  # RGB, RGBA
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))
