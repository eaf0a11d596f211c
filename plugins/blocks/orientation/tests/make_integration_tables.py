#!/usr/bin/python3
"""Writes the reference table of the orientation integration block's tests.

Run by hand; the table is committed, so the tests need no Python. One case
per rate sequence and order:

- FilterOrientationIntegration <name>: order (1 x 1), time stamps (n x 1),
  rates one per row (n x 3) -> the quaternion sent in each pass (n x 4). The
  first pass starts from the identity; each later one applies the exact step
  E of the current rate (order 0), or E of the mean rate plus dt^2/48 times
  the commutator of the two rate matrices (order 1).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(111)


def omega_matrix(w):
    x, y, z = w
    return np.array([[0, z, -y, x], [-z, 0, x, y], [y, -x, 0, z], [-x, -y, -z, 0]], dtype=float)


def transition(w, dt):
    n = np.linalg.norm(w)
    if n > 1e-9:
        theta = n * dt / 2
        return np.cos(theta) * np.eye(4) + np.sin(theta) / n * omega_matrix(w)
    return np.eye(4) + dt / 2 * omega_matrix(w)


def integrate(order, times, rates):
    q = np.array([1.0, 0, 0, 0])
    out = [q.copy()]
    for k in range(1, len(times)):
        dt = times[k] - times[k - 1]
        w, prev = rates[k], rates[k - 1]
        if order == 0:
            phi = transition(w, dt)
        else:
            a, b = omega_matrix(w), omega_matrix(prev)
            phi = transition((prev + w) / 2, dt) + dt * dt / 48 * (a @ b - b @ a)
        p = phi @ np.array([q[1], q[2], q[3], q[0]])
        q = np.array([p[3], p[0], p[1], p[2]])
        q /= np.linalg.norm(q)
        out.append(q.copy())
    return np.array(out)


def sequences():
    yield "xThenY", np.array([0.0, 0.1]), np.array([[1.0, 0, 0], [0, 1.0, 0]])
    t = np.arange(40) * 0.01
    yield "chirp", t, np.stack([np.sin(3 * t), np.cos(2 * t), 0.5 * t], axis=1)
    t = np.cumsum(RNG.uniform(0.005, 0.05, 30))
    yield "uneven", t, RNG.normal(0, 2, (30, 3))
    t = np.arange(10) * 0.02
    yield "belowThreshold", t, np.tile([4e-10, 0, 0], (10, 1)) * np.arange(1, 11)[:, None]


cases = []
for name, times, rates in sequences():
    for order in (0, 1):
        cases.append(("FilterOrientationIntegration", "%s_order%d" % (name, order),
                      [np.array([[order]]), times.reshape(-1, 1), rates],
                      [integrate(order, times, rates)]))
write_table(os.path.join(HERE, "OrientationIntegration.table"), os.path.basename(__file__), cases)
