#!/usr/bin/python3
# Writes the reference tables of the text block tests: check values from
# zlib, and regular-expression results from Python's re where its rules agree
# with the block's (dot matches a line feed; no ungreedy mode, no end-only $,
# so those cases are written by hand in the test). Run by hand; the tables are
# committed. One case a line, texts in hexadecimal ("-" for empty).
import os
import re
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def hx(data):
    return data.hex().upper() if data else "-"


def write(name, lines):
    with open(os.path.join(HERE, name), "w") as table:
        table.write("# Written by %s; do not edit.\n" % os.path.basename(__file__))
        for line in lines:
            table.write(line + "\n")


subjects = [b"", b"abc", b"ab\x00c", b"123456789", bytes(range(256)), b"\xe9" * 3,
            b"The quick brown fox jumps over the lazy dog"]
checks = []
for s in subjects:
    checks.append("CRC32 %s -> %02X" % (hx(s), zlib.crc32(s)))
    checks.append("ADLER32 %s -> %02X" % (hx(s), zlib.adler32(s)))
write("Checksum.table", checks)

# pattern, caseless, subject
regex_cases = [
    (b"b+", False, b"abbbc"),
    (b"b+", False, b"xyz"),
    (b"ABC", True, b"xabcx"),
    (b"ABC", False, b"xabcx"),
    (b"a.b", False, b"a\nb"),
    (b"c$", False, b"abc"),
    (b"(\\d+)-(\\d+)", False, b"tel 12-345"),
    (b"^x", False, b"yx"),
    (b"a+", False, b"aaa"),
    (b"[\\x00-\\x1f]+", False, b"ab\x00\x01\x02cd"),
]
lines = []
for pattern, caseless, subject in regex_cases:
    flags = re.DOTALL | (re.IGNORECASE if caseless else 0)
    found = re.compile(pattern, flags).search(subject)
    lines.append("%s %d %s -> %s %d" % (hx(pattern), int(caseless), hx(subject),
                                        hx(found.group(0)) if found else "-", int(bool(found))))
write("Regex.table", lines)
