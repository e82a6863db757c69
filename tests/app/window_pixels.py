#!/usr/bin/env python3
"""Checks a picture of the calculator's window, in device pixels.

Usage: window_pixels.py SHOT.png DPI CHECK
  frame-line     the group's left frame line is one pixel wide
  picture-width  the logo fills its control: 81 pixels wide at 96 dpi,
                 scaled with the window elsewhere

The window scales its layout by the height of "0" in its font (13, 16 and
20 pixels at 96, 120 and 144 dpi), and the picture by the same ratio.
"""
import struct
import sys
import zlib

TEXT_HEIGHT = {96: 13, 120: 16, 144: 20}


def mul_div(a, b, c):
    return (a * b + c // 2) // c


def read_png(path):
    """Width, height and rows of RGB triples of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def runs(pixels, background):
    """(start, length) of each run of pixels other than the background."""
    found, start = [], None
    for x, pixel in enumerate(pixels + [background]):
        if pixel != background and start is None:
            start = x
        elif pixel == background and start is not None:
            found.append((start, x - start))
            start = None
    return found


def main():
    path, dpi, check = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    m = TEXT_HEIGHT[dpi]
    _, _, rows = read_png(path)
    background = rows[2][2]
    if check == "frame-line":
        # Designed: the group at x 16, a row through it at y 100.
        left = mul_div(16, m, 13)
        row = rows[mul_div(100, m, 13)][:left + 4]
        found = runs(row, background)
        ok = found == [(left, 1)]
    elif check == "picture-width":
        # Designed: the picture at (8, 200), 81 pixels wide at 96 dpi; its
        # control's edges scale, and the picture with them.
        x, y = mul_div(8, m, 13), mul_div(200, m, 13) + 10
        width = min(mul_div(81, m, 13), mul_div(8 + 81, m, 13) - x)
        found = runs(rows[y][:x + 2 * width], background)
        ok = len(found) == 1 and found[0] == (x, width)
    else:
        sys.exit("unknown check " + check)
    if not ok:
        print("  found %r" % (found,), file=sys.stderr)
    sys.exit(0 if ok else 1)


main()
