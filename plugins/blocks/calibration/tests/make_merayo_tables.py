#!/usr/bin/python3
"""Writes the reference sets of the Merayo calibration.

Run by hand; the table is committed, so the tests need no Python. Unit
vectors u are mapped by a soft-iron matrix M and a hard-iron offset c,
raw = M u + c, exactly and with 1 % Gaussian noise on u. Each case holds the
raw samples, the truth (c, and the lower-triangular L with L^T L = M^-T M^-1)
and, for the noisy sets, numpy's own fit: the same iterated quadric fit
solved with numpy.linalg.lstsq, made lower triangular by a Cholesky
factorisation.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(1406)
SOFT_IRON = 40.0 * np.array([[1.10, 0.05, -0.02],
                             [0.10, 0.90, 0.03],
                             [-0.04, 0.06, 1.00]])
HARD_IRON = np.array([12.0, -25.0, 8.0])


def lower_of(gram):
    """The lower-triangular L with positive diagonal and L^T L = gram."""
    flip = np.eye(3)[::-1]
    c = np.linalg.cholesky(flip @ gram @ flip)
    return flip @ c.T @ flip


def unit_vectors(n):
    v = RNG.normal(size=(n, 3))
    return v / np.linalg.norm(v, axis=1, keepdims=True)


def numpy_fit(raw):
    """Iterated quadric fit: returns (offset, lower-triangular gain)."""
    data = raw.copy()
    total_gain = np.eye(3)
    total_offset = np.zeros(3)
    for _ in range(3):
        x, y, z = data.T
        design = np.column_stack([x * x, x, y * y, y, z * z, z, x * y, y * z, x * z])
        p = np.linalg.lstsq(design, np.ones(len(data)), rcond=None)[0]
        a = np.array([[p[0], p[6] / 2, p[8] / 2],
                      [p[6] / 2, p[2], p[7] / 2],
                      [p[8] / 2, p[7] / 2, p[4]]])
        if a[0, 0] < 0:
            a, p = -a, -p
        u = np.linalg.cholesky(a).T
        d = np.linalg.solve(-2 * a, p[[1, 3, 5]])
        total_offset = total_offset + np.linalg.solve(total_gain, d)
        total_gain = u @ total_gain
        data = (data - d) @ u.T
    return total_offset, lower_of(total_gain.T @ total_gain)


def main():
    inverse = np.linalg.inv(SOFT_IRON)
    truth_gain = lower_of(inverse.T @ inverse)
    truth_offset = HARD_IRON.reshape(3, 1)
    cases = []
    for n in (50, 300):
        raw = unit_vectors(n) @ SOFT_IRON.T + HARD_IRON
        cases.append(("Exact", "exact%d" % n, [raw], [truth_offset, truth_gain]))
    for n in (500, 10000):
        u = unit_vectors(n) + RNG.normal(scale=0.01, size=(n, 3))
        raw = u @ SOFT_IRON.T + HARD_IRON
        offset, gain = numpy_fit(raw)
        cases.append(("Noisy", "noisy%d" % n, [raw],
                      [truth_offset, truth_gain, offset.reshape(3, 1), gain]))
    write_table(os.path.join(HERE, "Merayo.table"), os.path.basename(__file__), cases)


if __name__ == "__main__":
    main()
