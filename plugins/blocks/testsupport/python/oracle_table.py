"""Writes oracle tables for block tests (read by BlockTest::readOracleTable).

A family's generator script lives in its tests folder, runs by hand with
/usr/bin/python3 (numpy and scipy from Debian), and its output is committed:

    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(__file__),
                                    "../../testsupport/python"))
    import numpy as np
    from oracle_table import write_table

    a = np.array([[-1.5, 2.0]])
    write_table(os.path.join(os.path.dirname(__file__), "CWise.table"),
                "make_tables.py", [
                    ("FilterCWiseAbs", "negatives", [a], [np.abs(a)]),
                    ("FilterCWiseAbs", "empty", [np.zeros((0, 3))], [None]),
                ])

A value is a matrix (anything numpy.atleast_2d accepts: a 1-D array is one
row, a number is 1 x 1) or None for "none".
"""

import math

import numpy


def number(x):
    """17 significant digits, or nan, inf, -inf."""
    x = float(x)
    if math.isnan(x):
        return "nan"
    if math.isinf(x):
        return "inf" if x > 0 else "-inf"
    return "%.17g" % x


def matrix(value):
    if value is None:
        return "none"
    m = numpy.atleast_2d(numpy.asarray(value, dtype=float))
    if m.ndim != 2:
        raise ValueError("a matrix has two dimensions, not %d" % m.ndim)
    rows, cols = m.shape
    return " ".join([str(rows), str(cols)] + [number(x) for x in m.reshape(-1)])


def case_line(block_type, name, inputs, outputs):
    for word in (block_type, name):
        if not word or any(c.isspace() for c in word) or word.startswith("#"):
            raise ValueError("type and case names are single words: %r" % word)
    if not outputs:
        raise ValueError("case %s has no output" % name)
    return " ".join([block_type, name] + [matrix(v) for v in inputs] + ["->"]
                    + [matrix(v) for v in outputs])


def write_table(path, generator, cases):
    """Writes the cases (type, case name, inputs, outputs) to path."""
    lines = ["# Written by %s; do not edit by hand." % generator]
    lines += [case_line(*case) for case in cases]
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
