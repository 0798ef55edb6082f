"""The application's other generated assets: the repeating page backgrounds, the product logo
and the display-scale pictures. The parser test text (assets/test/problem.txt) is written by
hand and kept as it is."""

import json
import math
import os
import struct
import zlib

from font import text_width
from svgdoc import Doc, WHITE, num

BRAND = "#0088BB"


# --- PNG without outside libraries ------------------------------------------------------------

def png(width, height, pixel):
    """An RGB PNG; `pixel(x, y)` answers (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def diagonal_tile(ground, line, size=24, period=12, width=1.4):
    """A tile of thin diagonal lines that repeats without seams in both directions: the lines
    run where (x + y) is a multiple of `period`, and `period` divides the tile size."""
    def pixel(x, y):
        # distance (along the diagonal's normal) to the nearest line, sampled 4 x 4 per pixel
        cover = 0.0
        for sx in range(4):
            for sy in range(4):
                t = (x + (sx + 0.5) / 4 + y + (sy + 0.5) / 4) % period
                dist = min(t, period - t) / math.sqrt(2)
                cover += 1.0 if dist < width / 2 else 0.0
        a = cover / 16
        return tuple(int(round(g + (l - g) * a)) for g, l in zip(ground, line))
    return png(size, size, pixel)


# --- the product logo -------------------------------------------------------------------------

def logo():
    """The Corvane mark (a stylised bird's head in a rounded square) and the word CORVANE."""
    word_height = 26
    word_w = text_width("CORVANE", word_height, 1.8)
    w = int(math.ceil(64 + 16 + word_w + 8))
    h = 64
    d = Doc(w, h)
    ground = d.linear_gradient(0, 0, 64, 64, [(0, "#19A3D6"), (1, BRAND)])
    d.rect(2, 2, 60, 60, rx=14, fill=ground)
    d.path("M14 42 C16 26 28 16 42 18 C48 19 52 22 54 26 L44 28 C42 32 38 36 32 38 L24 48 Z",
           fill=WHITE)
    d.circle(40, 24, 3, fill=BRAND)
    d.text("CORVANE", 80, 32 + word_height / 2, word_height, BRAND, sw=4.2, anchor="start",
           spacing=1.8)
    return d.render()


# --- display-scale pictures ---------------------------------------------------------------------

INCH = 160  # logical pixels per inch at the scale 1


def ruler():
    """A ruler six inches long with a centimetre scale under it; one inch is 160 units, so that
    drawn under the page's scale it shows real inches once the scale is right."""
    inches = 6
    w, h = inches * INCH + 100, 220
    x0 = 20
    d = Doc(w, h)
    d.rect(2, 2, w - 4, h - 4, rx=10, fill=WHITE, stroke="#333333", sw=3)
    for i in range(inches * 16 + 1):
        x = x0 + i * INCH / 16
        length = 50 if i % 16 == 0 else 34 if i % 8 == 0 else 24 if i % 4 == 0 else 16 \
            if i % 2 == 0 else 10
        d.line(x, 4, x, 4 + length, "#333333", 2 if i % 16 == 0 else 1.2, cap="butt")
        if i % 16 == 0:
            d.text(str(i // 16), x + (8 if i == 0 else 0), 80, 16, "#333333", sw=2.4,
                   anchor="start" if i == 0 else "middle")
    d.text("IN", w - 40, 80, 14, BRAND, sw=2.2)
    cm = INCH / 2.54
    count = int((inches * INCH) / (cm / 10))
    for i in range(count + 1):
        x = x0 + i * cm / 10
        length = 40 if i % 10 == 0 else 26 if i % 5 == 0 else 14
        d.line(x, h - 4, x, h - 4 - length, "#333333", 2 if i % 10 == 0 else 1, cap="butt")
        if i % 10 == 0:
            d.text(str(i // 10), x + (8 if i == 0 else 0), h - 52, 14, "#333333", sw=2.2,
                   anchor="start" if i == 0 else "middle")
    d.text("CM", w - 40, h - 52, 14, BRAND, sw=2.2)
    return d.render(), w, h


def one_inch_square():
    d = Doc(100, 100)
    d.rect(1, 1, 98, 98, fill=WHITE, stroke=BRAND, sw=2)
    d.line(50, 10, 50, 90, BRAND, 1, stroke_dasharray="4 4")
    d.line(10, 50, 90, 50, BRAND, 1, stroke_dasharray="4 4")
    d.text("1 IN", 30, 38, 10, BRAND, sw=1.8)
    return d.render()


def write_all(root, write):
    write(os.path.join(root, "assets", "images", "diagnal.png"),
          diagonal_tile((0xF4, 0xF5, 0xF7), (0xE4, 0xE7, 0xEB)), binary=True)
    write(os.path.join(root, "assets", "images", "diagnal-dark.png"),
          diagonal_tile((0x22, 0x24, 0x27), (0x30, 0x33, 0x37)), binary=True)
    write(os.path.join(root, "assets", "svg", "corvane_icon_text.svg"), logo())
    pic, w, h = ruler()
    scale = {"mainScalePic": pic, "mainScalePic_meta": {"width": w, "height": h},
             "oneInchSquare": one_inch_square()}
    write(os.path.join(root, "assets", "json", "scale.json"),
          json.dumps(scale, indent=2) + "\n")
