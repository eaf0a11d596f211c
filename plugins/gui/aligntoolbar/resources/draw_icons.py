#!/usr/bin/python3
"""Draws the alignment tool bar's ten 256 x 256 icons into icons/.

Each icon is a few guide lines and boxes on a transparent ground; the
vertical variants are the horizontal ones mirrored about the diagonal.
Run it again after changing a drawing, and commit the PNG files.
Needs only the standard library.
"""

import os
import struct
import zlib

SIZE = 256
GUIDE = (64, 64, 64, 255)
BORDER = (38, 84, 150, 255)
FILL = (96, 150, 224, 255)
LINE = 8  # box border width

# Each drawing: guide lines (x, y, w, h), then boxes (x, y, w, h), in the
# horizontal variant.
ALIGN_LEFT = ([(24, 16, 12, 224)], [(44, 48, 180, 64), (44, 144, 112, 64)])
ALIGN_CENTER = ([(122, 16, 12, 224)], [(28, 48, 200, 64), (68, 144, 120, 64)])
ALIGN_RIGHT = ([(220, 16, 12, 224)], [(32, 48, 180, 64), (100, 144, 112, 64)])
DISTRIBUTE = ([(16, 16, 12, 224), (228, 16, 12, 224)],
              [(52, 88, 40, 80), (108, 56, 40, 144), (164, 104, 40, 48)])
MATCH = ([(32, 16, 8, 224), (216, 16, 8, 224)], [(48, 56, 160, 56), (48, 144, 160, 56)])

ICONS = {
    "AlignLeft": (ALIGN_LEFT, False),
    "AlignHCenter": (ALIGN_CENTER, False),
    "AlignRight": (ALIGN_RIGHT, False),
    "AlignTop": (ALIGN_LEFT, True),
    "AlignVCenter": (ALIGN_CENTER, True),
    "AlignBottom": (ALIGN_RIGHT, True),
    "DistributeH": (DISTRIBUTE, False),
    "DistributeV": (DISTRIBUTE, True),
    "MatchWidth": (MATCH, False),
    "MatchHeight": (MATCH, True),
}


def fill(pixels, rect, colour):
    x, y, w, h = rect
    for row in range(y, y + h):
        for column in range(x, x + w):
            pixels[row][column] = colour


def draw(drawing, transposed):
    guides, boxes = drawing
    if transposed:
        guides = [(y, x, h, w) for x, y, w, h in guides]
        boxes = [(y, x, h, w) for x, y, w, h in boxes]
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for x, y, w, h in boxes:
        fill(pixels, (x, y, w, h), BORDER)
        fill(pixels, (x + LINE, y + LINE, w - 2 * LINE, h - 2 * LINE), FILL)
    # The guides over the boxes, as the edge or line the boxes meet.
    for guide in guides:
        fill(pixels, guide, GUIDE)
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(value for pixel in row for value in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(folder, exist_ok=True)
    for name, (drawing, transposed) in ICONS.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(draw(drawing, transposed)))


if __name__ == "__main__":
    main()
