#!/usr/bin/python3
"""Writes Wflc.table: the first three steps of the weighted-frequency Fourier
linear combiner, from its update equations, for a few parameter sets.
Inputs: the parameters (order, mu, mu0, muB, initial frequency, W1, Wm1,
offset) as one row, and the three samples. Outputs: the estimates, the errors
(input less estimate and bias) and the frequencies of the three steps, and the
weights after them."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

from oracle_table import write_table


def run(params, samples):
    order, mu, mu0, mub, w0, w1, wm1, offset = params
    m = int(order)
    weights = [0.0] * (2 * m)
    weights[0] = w1
    weights[m] = wm1
    phase = bias = 0.0
    omega = w0
    outs, errors, freqs = [], [], []
    for s in samples:
        s = s - offset
        phase += omega
        x = [math.sin(k * phase) for k in range(1, m + 1)] + \
            [math.cos(k * phase) for k in range(1, m + 1)]
        y = sum(w * xj for w, xj in zip(weights, x))
        err = s - y - bias
        bias += 2 * mub * err
        grad = sum(k * (weights[k - 1] * x[m + k - 1] - weights[m + k - 1] * x[k - 1])
                   for k in range(1, m + 1))
        omega += 2 * mu0 * err * grad
        weights = [w + 2 * mu * err * xj for w, xj in zip(weights, x)]
        outs.append(y)
        errors.append(err + offset)
        freqs.append(omega)
    return [outs, errors, freqs, weights]


CASES = [
    ("defaults", [1, 0.15, 0.001, 0.001, 0.125663706144, 0, 0, 0], [0.5, -0.2, 1.0]),
    ("third_order", [3, 0.05, 0.01, 0.02, 0.3, 0.4, 0.7, 0.25], [1.2, -0.7, 0.3]),
    ("large_steps", [2, 0.5, 0.2, 0.1, 1.1, 1.5, 0, -2], [3.0, 1.0, -4.0]),
]

write_table(os.path.join(HERE, "Wflc.table"), os.path.basename(__file__),
            [("FilterWFLC", name, [params, samples], run(params, samples))
             for name, params, samples in CASES])
