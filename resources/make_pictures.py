#!/usr/bin/env python3
"""Writes the program's pictures: the icon and the eyedropper.

The icon is three bands, red over green over blue, each a ramp from black on
the left to the full channel on the right. The program carries it at 16, 32
and 48 pixels; the desktop's icon theme gets it at 16 to 256 pixels and as an
SVG. Run it after changing a picture's description here; the files are
committed, so the build needs no Python."""
import png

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


def picture(path, width, height, pixel):
    png.write(path, [[pixel(x, y) for x in range(width)] for y in range(height)])


def bands(size):
    # The middle band takes the remainder.
    outer = (size + 1) // 3
    return [outer, size - 2 * outer, outer]


def icon(size):
    heights = bands(size)

    def pixel(x, y):
        level = round(255 * x / (size - 1))
        band = 0 if y < heights[0] else (1 if y < heights[0] + heights[1] else 2)
        rgb = [0, 0, 0]
        rgb[band] = level
        return (*rgb, 255)

    return pixel


def svg(path):
    # Drawn on the 48-pixel grid, whose bands are equal; crisp edges keep the
    # bands from bleeding into each other at sizes that split a pixel.
    size = 48
    channels = ["#ff0000", "#00ff00", "#0000ff"]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">',
             "<defs>"]
    for i, full in enumerate(channels):
        parts.append(f'<linearGradient id="ramp{i}" x1="0" y1="0" x2="1" y2="0">'
                     f'<stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="{full}"/></linearGradient>')
    parts.append("</defs>")
    top = 0
    for i, height in enumerate(bands(size)):
        parts.append(f'<rect x="0" y="{top}" width="{size}" height="{height}" fill="url(#ramp{i})" '
                     'shape-rendering="crispEdges"/>')
        top += height
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def pipette(size):
    """The eyedropper drawn from its shape for scaled screens: the same
    pipette as the 32-pixel picture, on a 32-unit grid, each pixel sampled
    4 x 4 times, so its outline is smooth at any size."""
    tip, end = (4.6, 27.4), (27.4, 4.6)        # the glass tip and the far end of the bulb
    ax, ay = end[0] - tip[0], end[1] - tip[1]
    length = (ax * ax + ay * ay) ** 0.5
    ux, uy = ax / length, ay / length

    bulb_t, bulb_r = 0.86, 4.4                 # the bulb: a disc around this point of the axis

    def half_width(t):
        """The outline's half width at the fraction t of the way from the tip."""
        if t < 0.08:
            return 1.0 + 17.5 * t        # the tip widens into the tube
        if t < 0.64:
            return 2.4                   # the glass tube
        if t < 0.70:
            return 3.2                   # the collar
        return 2.8                       # the neck under the bulb

    def colour(px, py):
        dx, dy = px - tip[0], py - tip[1]
        along = dx * ux + dy * uy
        across = abs(-dx * uy + dy * ux)
        t = along / length
        if (along - bulb_t * length) ** 2 + across ** 2 <= bulb_r ** 2:
            return COLOURS["#"]
        if t < 0 or t > bulb_t or across > half_width(t):
            return None
        if t >= 0.64 or across > half_width(t) - 0.9:
            return COLOURS["#"]          # collar, neck and the glass's outline
        return COLOURS["~"] if t < 0.30 else COLOURS["o"]  # ink in the lower part of the glass

    unit = 32 / size

    def pixel(x, y):
        samples = [colour((x + (i + 0.5) / 4) * unit, (y + (j + 0.5) / 4) * unit) for i in range(4) for j in range(4)]
        inked = [c for c in samples if c]
        if not inked:
            return (0, 0, 0, 0)
        alpha = len(inked) / len(samples)
        rgb = [round(sum(c[k] for c in inked) / len(inked)) for k in range(3)]
        return (*rgb, round(255 * alpha))

    return pixel


for size in (16, 32, 48, 64, 128, 256):
    picture(f"icon{size}.png", size, size, icon(size))
svg("icon.svg")
picture("eyedropper.png", 32, 32, lambda x, y: COLOURS[PIPETTE.get(y, "." * 32)[x]])
picture("eyedropper@2x.png", 64, 64, pipette(64))
