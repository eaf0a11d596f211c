#!/usr/bin/python3
"""Writes conversion/BinaryElements.table: element bytes against values,
from Python's struct module, for every kind, width and byte order.

    read  <le|be> <kind> <width> <hex bytes> <value>
    write <le|be> <kind> <width> <value> <hex bytes>

kind: 0 signed, 1 unsigned, 2 float (binary32 at width 4, binary64 at 8).
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))
from oracle_table import number  # noqa: E402

CODES = {(0, 1): "b", (0, 2): "h", (0, 4): "i", (0, 8): "q",
         (1, 1): "B", (1, 2): "H", (1, 4): "I", (1, 8): "Q",
         (2, 4): "f", (2, 8): "d"}
# Floats at widths 1 and 2 read and write as signed integers.
CODES[(2, 1)] = "b"
CODES[(2, 2)] = "h"


def fmt(order, kind, width):
    return ("<" if order == "le" else ">") + CODES[(kind, width)]


def intermediate_bits(kind, width):
    return 64 if width == 8 or (width == 4 and kind == 1) else 32


def write_bytes(order, kind, width, x):
    """Element bytes: truncation toward zero into the intermediate integer
    (its minimum when out of range or NaN), then its low-order bytes."""
    if kind == 2 and width in (4, 8):
        return struct.pack(fmt(order, kind, width), x)
    bits = intermediate_bits(kind, width)
    low, high = -2 ** (bits - 1), 2 ** (bits - 1)
    if math.isnan(x) or not (low - 1 < x < high):
        n = low
    else:
        n = math.trunc(x)
        if not (low <= n < high):
            n = low
    n &= (1 << (8 * width)) - 1
    return n.to_bytes(width, "little" if order == "le" else "big")


PATTERNS = [bytes([0] * 8), bytes([0xFF] * 8), bytes([0x80] + [0] * 7),
            bytes([0] * 7 + [0x80]), bytes(range(1, 9)), bytes([0x3F, 0xF0] + [0] * 6),
            bytes([0x7F] + [0xFF] * 7), bytes([0x00, 0x00, 0x20, 0xC0, 0, 0, 0, 0])]

VALUES = [0.0, 1.0, -1.0, 42.0, 2.9, -2.9, 127.0, 128.0, 255.0, 256.0, 300.0,
          -128.0, -129.0, 70000.0, -70000.0, 2147483647.0, 2147483648.0,
          -2147483648.0, -2147483649.0, 4294967295.0, 2.0 ** 32 + 5, 1e20, -1e20,
          2.0 ** 63, -(2.0 ** 63), 1.5e-3, -2.5, 4660.9, float("nan"),
          float("inf"), float("-inf")]

lines = ["# Written by make_binary_tables.py; do not edit by hand."]
for order in ("le", "be"):
    for (kind, width), code in sorted(CODES.items()):
        for p in PATTERNS:
            raw = p[:width]
            value = struct.unpack(fmt(order, kind, width), raw)[0]
            lines.append("read %s %d %d %s %s" % (order, kind, width, raw.hex(),
                                                   number(value)))
        for x in VALUES:
            lines.append("write %s %d %d %s %s" % (order, kind, width, number(x),
                                                    write_bytes(order, kind, width, x).hex()))

with open(os.path.join(HERE, "conversion", "BinaryElements.table"), "w") as out:
    out.write("\n".join(lines) + "\n")
