#!/usr/bin/python3
# Writes format_table.csv: event data formats, record bytes, the bytes a
# decoder consumes and the values it gives as doubles, decoded here with
# Python's struct and int.from_bytes. Run by hand; the CSV is committed.
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TOKEN = re.compile(r"^([*#-])?(float|flt|f|double|dbl|d|(?:(?:u|uint|s|sint|int)"
                   r"(8|16|24|32|40|48|56|64|)(?:q([0-9]+))?(?:_t)?))(le|be)?(?:[@\[]([0-9]+)\]?)?$")


def items(text):
    result = []
    for token in text.split():
        m = TOKEN.match(token.lower())
        assert m, token
        skip, word, bits, frac, order, count = m.groups()
        big = order == "be"
        if word[0] == "f":
            item = ("f", 4, 0)
        elif word[0] == "d":
            item = ("d", 8, 0)
        else:
            item = ("u" if word[0] == "u" else "s", int(bits) // 8 if bits else 4, int(frac or 0))
        result += [(bool(skip), big) + item] * (int(count) if count is not None else 1)
    return result


def decode(text, data):
    values, offset = [], 0
    for skip, big, kind, size, frac in items(text):
        if len(data) - offset < size:
            break
        chunk = data[offset:offset + size]
        offset += size
        if skip:
            continue
        if kind in "fd":
            values.append(struct.unpack((">" if big else "<") + kind, chunk)[0])
        else:
            v = int.from_bytes(chunk, "big" if big else "little", signed=kind == "s")
            values.append(v / 2.0 ** frac if frac else float(v))
    return offset, values


CASES = [
    ("u8 -u8 s16be", bytes([0x01, 0x02, 0x80, 0x00])),
    ("uq4", bytes([0x10, 0, 0, 0])),
    ("s8q1", bytes([0xFF])),
    ("INT32Q16", struct.pack("<i", -98304)),
    ("f@3 *f@3 u8", struct.pack("<6fB", 1.5, -2.0, 0.25, 9.0, 9.0, 9.0, 7)),
    ("u16 u32 u8", bytes([0x34, 0x12, 1, 2, 3])),
    ("u8", b""),
    ("d dbe", struct.pack("<d", 0.1) + struct.pack(">d", -1e300)),
    ("u24be s24 u40 s48be u56 s64", bytes((0xE0 + 7 * i) % 256 for i in range(30))),
    ("uint16be[2]", bytes([0x12, 0x34, 0xAB, 0xCD])),
    ("u64 s64", bytes([0xFF] * 16)),
    ("s16q8be uint8q8 u32q32", bytes([0xFE, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0xFF])),
    ("float dbl", struct.pack("<fd", 0.1234567, 0.1234567)),
]

with open(os.path.join(HERE, "format_table.csv"), "w") as out:
    out.write("format,bytes,consumed,values\n")
    for text, data in CASES:
        consumed, values = decode(text, data)
        out.write("%s,%s,%d,%s\n" % (text, data.hex(), consumed,
                                     " ".join("%.17g" % v for v in values) or "-"))
