#!/usr/bin/python3
"""Writes the reference stream of the gyroscope bias block.

Run by hand; the table is committed, so the tests need no Python. A 100 Hz
stream: a bias of (0.5, -0.25, 1.0) plus a 5 Hz ripple of amplitude 0.1 (a
different phase per axis) for 3 s, then 0.5 s turning at 2 rad/s about x,
then 1 s still again. The case's input is the stream, one row per sample
(time, x, y, z); its outputs are the mean and the standard deviation (ddof 0)
of the 100 samples that end at 1 s, the window the block holds then.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RATE = 100
BIAS = np.array([0.5, -0.25, 1.0])
PHASES = np.array([0.0, 1.0, 2.0])


def stream():
    count = int(4.5 * RATE) + 1
    t = np.arange(count) / RATE
    rows = BIAS + 0.1 * np.sin(2 * np.pi * 5 * t[:, None] + PHASES)
    turning = (t >= 3.0) & (t < 3.5)
    rows[turning, 0] += 2.0
    return np.column_stack([t, rows])


def main():
    s = stream()
    # Samples 1 to 100: the window at t = 1 s.
    window = s[1:101, 1:]
    write_table(os.path.join(HERE, "BiasGyro.table"), "make_bias_gyro_tables.py", [
        ("FilterBiasGyro_v2", "ripple", [s], [window.mean(axis=0), window.std(axis=0)]),
    ])


if __name__ == "__main__":
    main()
