#!/usr/bin/python3
"""Writes Windows.table: the symmetric Blackman, Hamming and Hanning windows
of scipy.signal.windows applied to random row vectors of several lengths.
Run by hand with Debian's python3-scipy; the table is committed."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from scipy.signal import windows
from oracle_table import write_table

WINDOWS = [
    ("FilterBlackmanWindow", windows.blackman),
    ("FilterHammingWindow", windows.hamming),
    ("FilterHanningWindow", windows.hann),
]
LENGTHS = [2, 3, 4, 5, 6, 7, 8, 9, 16, 33, 64]

rng = np.random.default_rng(20170623)
cases = []
for block_type, window in WINDOWS:
    for n in LENGTHS:
        x = rng.uniform(-10.0, 10.0, n)
        cases.append((block_type, "length%d" % n, [x], [x * window(n, sym=True)]))

write_table(os.path.join(HERE, "Windows.table"), os.path.basename(__file__), cases)
