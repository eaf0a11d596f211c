#!/usr/bin/python3
"""Writes the reference sets of the online Merayo calibration.

Run by hand; the table is committed, so the tests need no Python. Noisy
samples on a sphere of radius 100 about (10, -20, 30) go through the same
filter and rank-one updates of the correlation matrix as the block's default
settings (samples at least 40 apart, within +-1e6), and numpy's SVD of the
matrix gives the quadric, its gain and its offset. Cases: the default
forgetting factor with cross-axis terms, equal weights (factor 0), and the
axis-aligned model.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(1407)
CENTRE = np.array([10.0, -20.0, 30.0])
RADIUS = 100.0
NOISE = 0.05
MIN_DISTANCE = 40.0
SATURATION = 1e6


def regressor(x, y, z, cross):
    if cross:
        return np.array([x * x, y * y, z * z, x * y, x * z, y * z, x, y, z, 1.0])
    return np.array([x * x, y * y, z * z, x, y, z, 1.0])


def correlation(raw, factor, cross):
    size = 10 if cross else 7
    p = np.zeros((size, size))
    count = 0
    last = np.zeros(3)
    for row in raw:
        if not np.all((row > -SATURATION) & (row < SATURATION)):
            continue
        if np.linalg.norm(row - last) < MIN_DISTANCE:
            continue
        q = regressor(*row, cross)
        last = row
        if factor != 0:
            p = (1 - factor) * p + factor * np.outer(q, q)
        else:
            p = (count * p + np.outer(q, q)) / (count + 1)
        count += 1
    return p


def solve(p, cross):
    _, singular, vt = np.linalg.svd(p)
    v = vt[-1]
    if v[0] < 0:
        v = -v
    if cross:
        a = np.array([[v[0], v[3] / 2, v[4] / 2], [v[3] / 2, v[1], v[5] / 2],
                      [v[4] / 2, v[5] / 2, v[2]]])
        b, k = v[6:9], v[9]
    else:
        a, b, k = np.diag(v[0:3]), v[3:6], v[6]
    u = np.linalg.cholesky(a).T
    y = np.linalg.solve(u.T, b / 2)
    s = 1 / np.sqrt(y @ y - k)
    x = np.linalg.solve(u, y)
    return s * u, -x.reshape(3, 1), singular.reshape(-1, 1), v.reshape(-1, 1)


def main():
    directions = RNG.normal(size=(2000, 3))
    directions /= np.linalg.norm(directions, axis=1, keepdims=True)
    raw = CENTRE + RADIUS * directions + RNG.normal(scale=NOISE, size=directions.shape)
    cases = []
    for name, factor, cross in (("forgetting", 0.001, True), ("equalWeights", 0.0, True),
                                ("axisAligned", 0.001, False)):
        p = correlation(raw, factor, cross)
        gain, offset, singular, vector = solve(p, cross)
        cases.append(("FilterOnlineMerayo", name, [raw],
                      [gain, offset, singular, vector, p, np.array([[1.0]])]))
    write_table(os.path.join(HERE, "OnlineMerayo.table"), os.path.basename(__file__), cases)


if __name__ == "__main__":
    main()
