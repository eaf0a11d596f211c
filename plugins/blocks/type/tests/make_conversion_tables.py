#!/usr/bin/python3
"""Writes conversion/Conversion.table: one value through a fresh block, for
the hexadecimal, raw matrix and matrix text blocks. Expected bytes come from
Python's binascii and struct modules, expected texts from '%.{p}g' (the
general format a C++ stream prints with).

    <block> <case> <n> (<property hex> <value hex>){n} <input> -> <output>

A value is "text <hex>" ("text -" when empty), "matrix <rows> <cols>
<elements row by row>" or "none" (nothing sent).
"""
import binascii
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))
from oracle_table import number  # noqa: E402

WHITE = b" \t\n\r"
WORD_BREAKS = b"\t\n\v\f\r "


def hexed(data):
    if isinstance(data, str):
        data = data.encode("latin-1")
    return binascii.hexlify(data).decode() or "-"


def text(data):
    return "text " + hexed(data)


def matrix(rows):
    r = len(rows)
    c = len(rows[0]) if rows else 0
    return "matrix %d %d %s" % (r, c, " ".join(number(x) for row in rows for x in row))


def empty(r, c):
    return "matrix %d %d" % (r, c)


# Hexadecimal text: two digits a byte, a line feed once a line holds
# lineLength characters or more.
def to_hex(data, line_length=0, upper=False):
    digits = binascii.hexlify(data).decode()
    if upper:
        digits = digits.upper()
    out, count = "", 0
    for i in range(0, len(digits), 2):
        out += digits[i:i + 2]
        count += 2
        if line_length > 0 and count >= line_length:
            out += "\n"
            count = 0
    return out


# Digit pairs with white space skipped before each digit; anything else, or
# a lone last digit, ends the data. Then one white-space-delimited word.
def from_hex(hex_text):
    data, i, s = b"", 0, hex_text.encode("latin-1")

    def digit():
        nonlocal i
        while i < len(s) and s[i] in WHITE:
            i += 1
        if i < len(s) and chr(s[i]) in "0123456789abcdefABCDEF":
            i += 1
            return chr(s[i - 1])
        return None

    while True:
        high = digit()
        if high is None:
            break
        low = digit()
        if low is None:
            break
        data += binascii.unhexlify(high + low)
    data = data.lstrip(WORD_BREAKS)
    end = next((k for k, b in enumerate(data) if b in WORD_BREAKS), len(data))
    return data[:end]


ORDERS = {0: "<", 1: ">", 2: "<"}  # Native is little-endian on x86.


def raw_record(rows, order, save_size=True):
    r = len(rows)
    c = len(rows[0]) if rows else 0
    head = struct.pack(ORDERS[order] + "ii", r, c) if save_size else b""
    return head + struct.pack(ORDERS[order] + "%dd" % (r * c), *[x for row in rows for x in row])


def unescape(value):
    out, i = "", 0
    while i < len(value):
        ch = value[i]
        i += 1
        if ch in "\n\r":
            break
        if ch != "\\":
            out += ch
            continue
        if i == len(value):
            break
        escaped = value[i]
        i += 1
        if escaped == "\n":
            continue
        if escaped == "\r":
            if i < len(value) and value[i] == "\n":
                i += 1
            continue
        out += {"n": "\n", "r": "\r", "t": "\t", "f": "\f"}.get(escaped, escaped)
    return out


TEXT_NAMES = {
    "FilterMatrixToASCIIString": ["Precision", "Flag", "Coeff Separator", "Row Separator",
                                  "Row Prefix", "Row Suffix", "Mat Prefix", "Mat Suffix",
                                  "Write Size"],
    "FilterArrayToString": ["precision", "align", "coeffSeparator", "rowSeparator",
                            "rowPrefix", "rowSuffix", "arrayPrefix", "arraySuffix",
                            "writeSize"],
}
TEXT_DEFAULTS = [7, 0, " ", "\\n", "", "", "", "", False]


# As Eigen prints with an IOFormat, rows after the first indented by the
# suffix's last line; the array block writes an empty array's texts as they
# stand.
def print_matrix(block, rows, settings):
    names = TEXT_NAMES[block]
    values = dict(zip(names, TEXT_DEFAULTS))
    values.update(settings)
    (precision, align, coeff, row_sep, row_pre, row_suf, mat_pre, mat_suf,
     write_size) = [values[n] for n in names]
    r = len(rows)
    c = len(rows[0]) if rows else 0
    out = "%d %d " % (r, c) if write_size else ""
    if r * c == 0:
        if block == "FilterArrayToString":
            return out + mat_pre + mat_suf
        return out + unescape(mat_pre) + unescape(mat_suf)
    coeff, row_sep, row_pre, row_suf, mat_pre, mat_suf = [
        unescape(t) for t in (coeff, row_sep, row_pre, row_suf, mat_pre, mat_suf)]
    digits = precision if precision else 6
    cells = [["%.*g" % (digits, x) for x in row] for row in rows]
    width = max(len(t) for row in cells for t in row) if align == 1 else 0
    spacer = " " * (len(mat_suf) - (mat_suf.rfind("\n") + 1))
    out += mat_pre
    for i, row in enumerate(cells):
        if i > 0:
            out += spacer
        out += row_pre + coeff.join(t.rjust(width) for t in row) + row_suf
        if i < len(cells) - 1:
            out += row_sep
    return out + mat_suf


def setting_text(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    return str(value)


def line(block, name, settings, given, expected):
    words = [block, name, str(len(settings))]
    for prop, value in settings.items():
        words += [hexed(prop), hexed(setting_text(value))]
    return " ".join(words + [given, "->", expected])


def print_case(block, name, rows, settings):
    return line(block, name, settings, matrix(rows) if rows else empty(0, 0),
                text(print_matrix(block, rows, settings)))


def cases():
    hex_bytes = bytes([0x01, 0xAB, 0xFF])
    for name, data, settings in [
            ("defaults", hex_bytes, {}),
            ("uppercase", hex_bytes, {"uppercase": True}),
            ("line4", hex_bytes, {"lineLength": 4}),
            ("line4full", hex_bytes[:2], {"lineLength": 4}),
            ("line3", bytes(range(1, 6)), {"lineLength": 3}),
            ("lineNegative", hex_bytes, {"lineLength": -2}),
            ("zeroBytes", bytes([0, 0x20, 0x0A]), {}),
            ("empty", b"", {})]:
        yield line("FilterBinaryStringToHex", name, settings, text(data),
                   text(to_hex(data, settings.get("lineLength", 0),
                               settings.get("uppercase", False))))
    for name, hex_text in [("pairs", "48 65 6C 6C 6F"), ("words", "48656c6c6f20576f726c64"),
                           ("leadingBlank", "2041"), ("loneDigit", "414"),
                           ("badDigit", "41zz42"), ("splitPair", "4\n1 4\t2"),
                           ("empty", "")]:
        yield line("FilterHexToBinaryString", name, {}, text(hex_text),
                   text(from_hex(hex_text)))

    one = [[1.0]]
    column = [[1.5], [2.5]]
    wide = [[1.0, -2.0, 3.25], [1e300, -0.0, 5e-324]]
    for order in (0, 1, 2):
        for name, rows in [("one", one), ("column", column), ("wide", wide), ("none", [])]:
            for save in (True, False):
                yield line("FilterMatrixToBinaryString", "%s%d%s" % (name, order, "" if save else "Bare"),
                           {"Byte Order": order, "SaveSize": save},
                           matrix(rows) if rows else empty(0, 0),
                           text(raw_record(rows, order, save)))
            yield line("FilterBinaryStringToMatrix", "%s%d" % (name, order), {"Byte Order": order},
                       text(raw_record(rows, order)), matrix(rows) if rows else empty(0, 0))
    # Records that do not hold what their counts say are dropped.
    for name, record in [
            ("short", struct.pack("<i", 1) + b"\0\0\0"),
            ("negativeRows", struct.pack("<ii", -1, 1) + struct.pack("<d", 1.0)),
            ("negativeCols", struct.pack("<ii", 1, -2)),
            ("missingElement", struct.pack("<ii", 2, 1) + struct.pack("<d", 1.0)),
            ("partElement", struct.pack("<ii", 1, 1) + b"\0" * 7),
            ("hugeCounts", struct.pack("<ii", 2 ** 31 - 1, 2 ** 31 - 1) + b"\0" * 16)]:
        yield line("FilterBinaryStringToMatrix", name, {"Byte Order": 2}, text(record), "none")
    yield line("FilterBinaryStringToMatrix", "extraBytes", {"Byte Order": 2},
               text(raw_record(one, 2) + b"\x01\x02"), matrix(one))

    square = [[1.0, 2.5], [3.0, 4.0]]
    ascii_block = "FilterMatrixToASCIIString"
    for name, rows, settings in [
            ("defaults", square, {}),
            ("sevenDigits", [[1.0 / 3, 123456789.0, -1e-5]], {}),
            ("writeSize", square, {"Write Size": True}),
            ("alignCols", [[1.0, -22.0], [333.0, 4.0]], {"Flag": 1}),
            ("bracketed", square, {"Mat Prefix": "[", "Mat Suffix": "]", "Row Separator": ";",
                                   "Coeff Separator": ","}),
            ("bracketedAligned", square, {"Mat Prefix": "[", "Mat Suffix": "]",
                                          "Row Separator": ";", "Flag": 1}),
            ("rowAffixes", square, {"Row Prefix": "(", "Row Suffix": ")"}),
            ("precision3", [[3.14159, 2.0]], {"Precision": 3}),
            ("precision0", [[3.14159265358979]], {"Precision": 0}),
            ("emptyAffixes", [], {"Mat Prefix": "[", "Mat Suffix": "]"}),
            ("emptyWriteSize", [], {"Mat Prefix": "[", "Mat Suffix": "]", "Write Size": True}),
            ("rawLineFeed", square, {"Row Separator": "\n"}),
            ("tabRows", square, {"Row Separator": "\\t"}),
            ("twoBackslashes", square, {"Coeff Separator": "\\\\"}),
            ("trailingBackslash", square, {"Row Suffix": "x\\"}),
            ("continuedLine", square, {"Row Prefix": "a\\\nb", "Row Suffix": "c\\\r\nd"}),
            ("suffixIndent", square, {"Mat Suffix": "]\\nend"})]:
        yield print_case(ascii_block, name, rows, settings)

    example = [[1.0, 2.5], [-3.0, 40.0]]
    array_block = "FilterArrayToString"
    for name, rows, settings in [
            ("defaults", example, {}),
            ("writeSize", example, {"writeSize": True}),
            ("raw", example, {"align": 1}),
            ("bracketed", example, {"arrayPrefix": "[", "arraySuffix": "]",
                                    "coeffSeparator": ", ", "rowSeparator": ";\\n"}),
            ("precision3", [[3.14159, 2.0]], {"precision": 3}),
            ("precision16", [[1.0 / 3, 0.1]], {"precision": 16}),
            ("suffixIndent", example, {"arraySuffix": "]\\nend"}),
            ("tabRows", example, {"rowSeparator": "\\t", "coeffSeparator": "\\q"}),
            ("emptyWriteSize", [], {"writeSize": True, "arrayPrefix": "[", "arraySuffix": "]"}),
            ("emptyAsWritten", [], {"arrayPrefix": "<\\n", "arraySuffix": ">"})]:
        given = matrix(rows) if rows else empty(0, 0)
        if name == "emptyWriteSize":
            given = empty(0, 3)
            expected = "0 3 []"
        else:
            expected = print_matrix(array_block, rows, settings)
        yield line(array_block, name, settings, given, text(expected))


def main():
    path = os.path.join(HERE, "conversion", "Conversion.table")
    with open(path, "w") as out:
        out.write("# Written by %s; do not edit.\n" % os.path.basename(__file__))
        for case in cases():
            out.write(case + "\n")


if __name__ == "__main__":
    main()
