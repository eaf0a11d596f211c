#!/usr/bin/python3
# Writes vsensor.csv: sensor events (type and 64 payload bytes) and their
# firmware form (size and data bytes), computed here with Python's struct.
# Fixed-point values saturate to 32 bits and NaN gives 0; bytes a row
# declares but does not write are 0. Run by hand; the CSV is committed.
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WAKE_UP = 0x80000000


def payload(head):
    """The head bytes, then a pattern that shows any byte copied by mistake."""
    return head + bytes((i * 37 + 11) & 0xFF for i in range(len(head), 64))


def floats(*values):
    return payload(struct.pack("<%df" % len(values), *values))


def words(*values):
    return payload(struct.pack("<%dI" % len(values), *[v & 0xFFFFFFFF for v in values]))


def fixed(value, scale):
    scaled = struct.unpack("<f", struct.pack("<f", value))[0] * scale
    if math.isnan(scaled):
        return 0
    if scaled >= 2147483647:
        return 2147483647
    if scaled <= -2147483648:
        return -2147483648
    return int(scaled)  # toward zero


def f(data, i):
    return struct.unpack_from("<f", data, 4 * i)[0]


def w(data, i):
    return struct.unpack_from("<I", data, 4 * i)[0]


def code(word, limit):
    signed = word - (1 << 32) if word >= 1 << 31 else word
    if 0 <= signed <= limit:
        return signed
    if -limit <= signed < 0:
        return 128 - signed
    return word & 0xFF


def convert(sensor_type, data):
    t = sensor_type & 0x7FFFFFFF
    out = lambda fmt, *v: struct.pack(fmt, *v)
    if t in (1, 2, 3, 4, 9, 10):
        return out("<3i", *[fixed(f(data, i), 65536) for i in range(3)])
    if t in (14, 16):
        return out("<6i", *[fixed(f(data, i), 65536) for i in range(6)])
    if t in (11, 15, 20, 29):
        return out("<5i", *([fixed(f(data, i), 1 << 30) for i in range(4)] + [fixed(f(data, 4), 65536)]))
    if t in (5, 6, 8, 19):
        return out("<I", w(data, 0))
    if t in (7, 12, 13):
        return out("<i", fixed(f(data, 0), 65536))
    if t == 21:
        return out("<i", fixed(f(data, 0), 65536)) + data[4:6] + bytes(2)
    if t == 26:
        return out("<I", code(w(data, 0), 6))
    if t == 42:
        return out("<I", code(w(data, 0), 7))
    if t in (32, 33, 34, 45):
        return out("<4I", *[w(data, i) for i in range(4)])
    if t == 35:
        return out("<I", w(data, 0)) + bytes(12)
    if t in (39, 44, 46):
        return out("<2I", w(data, 0), w(data, 1))
    if t == 40:
        return out("<2I", w(data, 0), w(data, 1)) + data[8:10]
    if t == 41:
        return data[:28]
    if t == 43:
        return data[:44]
    if 49 <= t <= 56:
        return data[:64]
    if t in (17, 18, 22, 23, 24, 25, 28, 47, 48):
        return b""
    if t in (0, 27, 30, 31, 36, 37, 38) or 57 <= t <= 63:
        return "!Sensor type %d explicitly not supported in VSensorEvent()" % sensor_type
    return "!Missing case for sensor type %d in VSensorEvent()" % sensor_type


CASES = [
    (1, floats(1.0, -0.5, 0.25)),
    (1 | WAKE_UP, floats(1.0, -0.5, 0.25)),
    (4, floats(40000.0, -40000.0, float("nan"))),
    (9, floats(9.81, -1e-6, 3.0)),
    (14, floats(1.5, -2.0, 0.25, 0.5, -0.125, 7.0)),
    (11, floats(0.5, -0.25, 0.125, 1.0, 2.5)),
    (15, floats(-1.0, 0.75, 0.0, 0.999, 0.0)),
    (6, words(0xFFFFFFFF)),
    (19, words(123456)),
    (13, floats(21.5)),
    (21, floats(72.0)[:4] + bytes([0x12, 0x34]) + floats(0.0)[6:]),
    (26, words(-3)),
    (26, words(6)),
    (26, words(7)),
    (26, words(-7)),
    (42, words(-8)),
    (42, words(-7)),
    (32, words(1, -2, 3, -4)),
    (35, words(99)),
    (39, words(5, 6)),
    (40, payload(struct.pack("<2I", 7, 8) + bytes([0xAB, 0xCD]))),
    (41, payload(b"")),
    (43, payload(b"")),
    (50, payload(b"")),
    (17, payload(b"")),
    (0, payload(b"")),
    (57, payload(b"")),
    (64, payload(b"")),
    (70 | WAKE_UP, payload(b"")),
]

with open(os.path.join(HERE, "vsensor.csv"), "w") as table:
    table.write("type,payload,size,data\n")
    for sensor_type, data in CASES:
        converted = convert(sensor_type, data)
        if isinstance(converted, str):
            table.write("%d,%s,0,%s\n" % (sensor_type, data.hex(), converted))
        else:
            table.write("%d,%s,%d,%s\n" % (sensor_type, data.hex(), len(converted),
                                          converted.hex() or "-"))
