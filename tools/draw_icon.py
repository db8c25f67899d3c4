#!/usr/bin/env python3
"""Draws the calculator icon from one description of its shapes.

Writes two renderings of the same design into resources/, where the
program and the icon theme take them from:
  calculator.xpm  the 32 x 32, 16-colour picture the windows show, and
  calculator.svg  a scalable copy for high-density screens and icon themes.

The design lives on a 32 x 32 grid: a blue body with a dark edge, a black
display showing "123" in yellow seven-segment digits, and a 4 x 4 keypad of
grey keys. Every colour is one of the 16 standard colours. Run the script
again after changing the shapes; it needs nothing beyond Python 3.
"""

from pathlib import Path

SIZE = 32

# The 16 standard colours the picture may use.
PALETTE = {
    "black": "#000000", "maroon": "#800000", "green": "#008000", "olive": "#808000",
    "navy": "#000080", "purple": "#800080", "teal": "#008080", "silver": "#C0C0C0",
    "grey": "#808080", "red": "#FF0000", "lime": "#00FF00", "yellow": "#FFFF00",
    "blue": "#0000FF", "fuchsia": "#FF00FF", "aqua": "#00FFFF", "white": "#FFFFFF",
}

# Segments of a digit cell 3 wide and 5 tall: (left, top, width, height).
SEGMENTS = {
    "a": (0, 0, 3, 1), "b": (2, 0, 1, 3), "c": (2, 2, 1, 3), "d": (0, 4, 3, 1),
    "e": (0, 2, 1, 3), "f": (0, 0, 1, 3), "g": (0, 2, 3, 1),
}
DIGITS = {"1": "bc", "2": "abged", "3": "abgcd"}


def shapes():
    """The picture, back to front: (colour, left, top, width, height, corner radius)."""
    out = [
        ("navy", 4, 1, 24, 30, 2.5),   # edge of the body
        ("blue", 5, 2, 22, 28, 1.5),   # body
        ("navy", 6, 3, 20, 9, 0),      # bezel round the display
        ("black", 7, 4, 18, 7, 0),     # display
    ]
    left = 24 - 1 - (4 * len(DIGITS) - 1)  # digits end one pixel inside the display
    for digit in "123":
        for segment in DIGITS[digit]:
            x, y, w, h = SEGMENTS[segment]
            out.append(("yellow", left + x, 5 + y, w, h, 0))
        left += 4
    for row in range(4):
        for column in range(4):
            x, y = 7 + 5 * column, 14 + 4 * row
            out.append(("grey", x, y, 3, 3, 0))       # shadow of the key
            out.append(("silver", x, y, 3, 2, 0))     # top of the key
            out.append(("white", x, y, 1, 1, 0))      # light on its corner
    return out


def inside(px, py, shape):
    _, x, y, w, h, r = shape
    if not (x <= px < x + w and y <= py < y + h):
        return False
    if r <= 0:
        return True
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def xpm(picture):
    pixels = [[None] * SIZE for _ in range(SIZE)]
    for shape in picture:
        for row in range(SIZE):
            for column in range(SIZE):
                if inside(column + 0.5, row + 0.5, shape):
                    pixels[row][column] = shape[0]
    used = sorted({p for line in pixels for p in line if p})
    keys = dict(zip(used, "abcdefghijklmnop"))
    lines = ['/* XPM */', 'static const char *const calculator_xpm[] = {',
             '/* width height colours characters-per-pixel */',
             f'"{SIZE} {SIZE} {len(used) + 1} 1",', '"  c None",']
    lines += [f'"{keys[name]} c {PALETTE[name]}",' for name in used]
    lines.append('/* pixels */')
    rows = ['"' + "".join(keys[p] if p else " " for p in line) + '"' for line in pixels]
    lines.append(",\n".join(rows))
    lines.append("};")
    return "\n".join(lines) + "\n"


def svg(picture):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
             f'viewBox="0 0 {SIZE} {SIZE}" shape-rendering="crispEdges">',
             '  <title>Calculator</title>']
    for name, x, y, w, h, r in picture:
        corner = f' rx="{r:g}"' if r > 0 else ""
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}"{corner} '
                     f'fill="{PALETTE[name]}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    pictures = Path(__file__).resolve().parent.parent / "resources"
    picture = shapes()
    (pictures / "calculator.xpm").write_text(xpm(picture), encoding="ascii")
    (pictures / "calculator.svg").write_text(svg(picture), encoding="ascii")


if __name__ == "__main__":
    main()
