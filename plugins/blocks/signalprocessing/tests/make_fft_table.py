#!/usr/bin/python3
"""Writes RealFft.table: the half-complex forward transforms of scipy.fftpack
for the lengths the engine test checks. The input of length n is
x[j] = sin(0.37 j + 0.2) + 0.5 cos(1.71 j) + 0.01 (j mod 7), j = 0 .. n-1, the
same formula as RealFftTest.cpp; the table holds only the outputs."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from scipy import fftpack
from oracle_table import write_table


def signal(n):
    j = np.arange(n, dtype=float)
    return np.sin(0.37 * j + 0.2) + 0.5 * np.cos(1.71 * j) + 0.01 * (np.arange(n) % 7)


lengths = list(range(1, 65)) + [97, 1009, 2 * 3 * 5 * 7 * 9] + [2**k for k in range(7, 11)]
write_table(os.path.join(HERE, "RealFft.table"), os.path.basename(__file__),
            [("RealFft", "n%d" % n, [], [fftpack.rfft(signal(n))]) for n in lengths])
