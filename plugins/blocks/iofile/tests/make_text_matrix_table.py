#!/usr/bin/python3
"""Writes TextMatrix.table for TextMatrixTest: text matrix files and the data
rows numpy.loadtxt reads from them. Each case's input is the file's bytes as
a row of character codes and the number of lines to skip; its output is the
matrix. A first line that starts with neither a digit nor a sign is a
header, which numpy is told to skip.

With --time it writes no table but times numpy.loadtxt on the file that
bench/TextMatrixBench.cpp reads (100 000 x 11 with a header), for the
benchmark's comparison."""

import io
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testsupport", "python"))

import numpy as np  # noqa: E402

from oracle_table import write_table  # noqa: E402

CASES = [
    ("tabs_with_header", "t\tx\ty\n0.0\t1\t2\n0.5\t3\t4\n", 0),
    ("spaces_no_final_line_end", "1 2\n3 4", 0),
    ("signs_and_exponents", "-1.5e3 +2E-2 7.\n+0 -.25 1e+2\n", 0),
    ("crlf_lines", "a b\r\n1 2\r\n3 4\r\n", 0),
    ("runs_of_blanks", "  x   y\n 1 \t  2  \n3\t\t4\n", 0),
    ("skipped_lines", "junk line\nmore junk\nt v\n1 10\n2 20\n", 2),
    ("extra_numbers_ignored", "1 2\n3 4 5\n", 0),
    ("one_column_many_rows", "v\n" + "".join("%d\n" % (i * i) for i in range(12)), 0),
    ("precise_values", "0.1 0.30000000000000004 1.7976931348623157e308 5e-324\n", 0),
]


def loadtxt(text, skip):
    lines = text.replace("\r\n", "\n").split("\n")[skip:]
    first = lines[0]
    header = not (first[:1].isdigit() or first[:1] in "+-")
    columns = len(first.split())
    rows = io.StringIO("\n".join(lines[1:] if header else lines))
    return np.loadtxt(rows, ndmin=2, usecols=range(columns))


def codes(text):
    return np.array([[float(ord(c)) for c in text]])


def time_loadtxt():
    rows, columns = 100000, 11
    lines = ["\t".join(["t"] + ["x%d" % c for c in range(1, columns)])]
    for row in range(rows):
        values = ["%.3f" % (row * 0.01)]
        values += ["%.6g" % ((row * 7919 + c * 104729) % 100003 / 997.0 - 50)
                   for c in range(1, columns)]
        lines.append("\t".join(values))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
        file.write("\n".join(lines) + "\n")
    try:
        best = min(timed(file.name) for _ in range(3))
    finally:
        os.unlink(file.name)
    print("numpy.loadtxt: %.0f rows/s (%.1f ms)" % (rows / best, best * 1000))


def timed(path):
    start = time.perf_counter()
    np.loadtxt(path, skiprows=1, ndmin=2)
    return time.perf_counter() - start


if "--time" in sys.argv:
    time_loadtxt()
    sys.exit(0)

write_table(os.path.join(HERE, "TextMatrix.table"), os.path.basename(__file__), [
    ("readTextMatrix", name, [codes(text), np.array([[skip]])], [loadtxt(text, skip)])
    for name, text, skip in CASES
])
