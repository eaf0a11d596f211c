#!/usr/bin/python3
"""Writes ReaderCases.table for OracleTableTest: numbers that read back
exactly only when the table's number form and its reader are right, passed
through FilterGain, whose gain of 1 keeps every bit."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "python"))

import numpy as np  # noqa: E402

from oracle_table import write_table  # noqa: E402

values = np.array([[1.0 / 3.0, 0.1, np.nextafter(1.0, 2.0), np.finfo(float).max,
                    np.nextafter(0.0, 1.0), -0.0, np.nan, np.inf, -np.inf]])

write_table(os.path.join(HERE, "ReaderCases.table"), os.path.basename(__file__), [
    ("FilterGain", "exact_values", [values], [values]),
    ("FilterGain", "column", [values.T], [values.T]),
    ("FilterGain", "empty", [np.zeros((0, 3))], [None]),
    ("FilterGain", "nothing_fed", [None], [None]),
])
