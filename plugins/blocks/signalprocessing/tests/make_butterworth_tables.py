#!/usr/bin/python3
"""Writes ButterworthComputers.table, run by hand with Debian's python3-scipy;
the table is committed.

Each signal is a 2 x 3 matrix per step, one table row per step (the matrix
row by row), every element a channel of its own.

LowPass: scipy.signal.butter(order, fc, output='sos') run by sosfilt with
zi = sosfilt_zi(sos) * x[0], the steady state of the first sample; the
cascade's low-pass. Inputs: [order, fc] and the signal; output: the
low-pass (the high-pass is the signal minus it).

CutOffSwitch: the first-order recursion y[t] = G (x[t] + x[t-1]) + A1 y[t-1]
with A1 = (1 - T) / (1 + T), G = T / (1 + T), T = tan(pi fc / 2), started
with x[-1] = y[-1] = x[0], whose coefficients switch from fc1 to fc2 at step
k: the computer that moves its cut-off without a restart. Inputs:
[fc1, fc2, k] and the signal; output: y.

BandPass: L_high(x - L_low(x)), each L the low-pass above started from the
steady state of its own first input. Inputs: [low fc, high fc, order] and the
signal; output: the band-pass.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from scipy import signal
from oracle_table import write_table

STEPS = 30
CUT_OFFS = [0.01, 0.05, 0.2, 0.5, 0.9]


def steps(rng):
    """A random walk with jumps, so that slow filters still move."""
    walk = np.cumsum(rng.uniform(-1.0, 1.0, (STEPS, 6)), axis=0)
    return walk + rng.choice([0.0, 5.0], (STEPS, 6), p=[0.8, 0.2])


def low_pass(order, fc, x):
    sos = signal.butter(order, fc, output="sos")
    zi = signal.sosfilt_zi(sos)
    out = np.empty_like(x)
    for channel in range(x.shape[1]):
        column = x[:, channel]
        out[:, channel], _ = signal.sosfilt(sos, column, zi=zi * column[0])
    return out


def first_order(fc):
    t = np.tan(np.pi * fc / 2)
    return (1 - t) / (1 + t), t / (1 + t)


def switched(fc1, fc2, k, x):
    y = np.empty_like(x)
    x_prev = x[0].copy()
    y_prev = x[0].copy()
    for step in range(x.shape[0]):
        a1, g = first_order(fc1 if step < k else fc2)
        y[step] = g * (x[step] + x_prev) + a1 * y_prev
        x_prev, y_prev = x[step], y[step]
    return y


def number_word(x):
    return ("%g" % x).replace("-", "m")


def cases():
    rng = np.random.default_rng(12106)
    table = []
    for order in range(1, 11):
        for fc in CUT_OFFS:
            x = steps(rng)
            table.append(("LowPass", "n%d_fc%s" % (order, number_word(fc)), [[order, fc], x],
                          [low_pass(order, fc, x)]))
    for fc1, fc2, k in [(0.05, 0.3, 10), (0.5, 0.02, 17), (0.2, 0.9, 1)]:
        x = steps(rng)
        table.append(("CutOffSwitch", "fc%s_to_%s_at%d" % (number_word(fc1), number_word(fc2), k),
                      [[fc1, fc2, k], x], [switched(fc1, fc2, k, x)]))
    for low, high, order in [(0.001, 0.05, 1), (0.05, 0.3, 2), (0.1, 0.6, 3), (0.02, 0.2, 6)]:
        x = steps(rng)
        band = low_pass(order, high, x - low_pass(order, low, x))
        table.append(("BandPass", "n%d_%s_%s" % (order, number_word(low), number_word(high)),
                      [[low, high, order], x], [band]))
    return table


write_table(os.path.join(HERE, "ButterworthComputers.table"), os.path.basename(__file__),
            cases())
