#!/usr/bin/python3
"""Writes the reference tables of the quaternion blocks' tests.

Run by hand; the tables are committed, so the tests need no Python. The
formulas are written out here in double precision; for unit quaternions the
product and the logarithm are checked against scipy's rotations before the
table is written (scipy puts the scalar last; a rotation is q up to sign,
composition is the product, and log q = (0, rotation vector / 2)).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from scipy.spatial.transform import Rotation  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(1240)


def product(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return np.array([aw * bw - ax * bx - ay * by - az * bz,
                     aw * bx + ax * bw + ay * bz - az * by,
                     aw * by - ax * bz + ay * bw + az * bx,
                     aw * bz + ax * by - ay * bx + az * bw])


def exponential(q):
    theta = np.linalg.norm(q[1:])
    e = np.exp(q[0])
    f = e if theta == 0 else e * np.sin(theta) / theta
    return np.concatenate([[e * np.cos(theta)], f * q[1:]])


def logarithm(q):
    v = np.linalg.norm(q[1:])
    n = np.linalg.norm(q)
    if v == 0:
        return np.array([np.log(n), 0.0, 0.0, 0.0])
    return np.concatenate([[np.log(n)], np.arccos(np.clip(q[0] / n, -1, 1)) / v * q[1:]])


def inverse(q):
    return np.array([q[0], -q[1], -q[2], -q[3]]) / np.dot(q, q)


def power(q, t):
    return exponential(t * logarithm(q))


def scipy_of(q):
    return Rotation.from_quat([q[1], q[2], q[3], q[0]])


def check_against_scipy(unit):
    for a, b in zip(unit, unit[1:]):
        ours = product(a, b)
        theirs = (scipy_of(a) * scipy_of(b)).as_quat()
        theirs = np.array([theirs[3], theirs[0], theirs[1], theirs[2]])
        assert min(np.abs(ours - theirs).max(), np.abs(ours + theirs).max()) < 1e-12
    for q in unit:
        q = q if q[0] >= 0 else -q
        assert np.abs(logarithm(q) - np.concatenate([[0.0], scipy_of(q).as_rotvec() / 2])).max() < 1e-12


def cases():
    unit = [q / np.linalg.norm(q) for q in RNG.normal(size=(4, 4))]
    check_against_scipy(unit)
    general = [RNG.normal(size=4) * 2.0 for _ in range(3)]
    table = []
    for i, q in enumerate(unit + general):
        kind = "unit-%d" % i if i < len(unit) else "general-%d" % (i - len(unit))
        table += [("FilterQuaternionConjugate", kind, [q], [q * [1, -1, -1, -1]]),
                  ("FilterQuaternionExp", kind, [q], [exponential(q)]),
                  ("FilterQuaternionInverse", kind, [q], [inverse(q)]),
                  ("FilterQuaternionLog", kind, [q], [logarithm(q)])]
        t = RNG.uniform(-2.0, 2.0)
        table.append(("FilterQuaternionPower", kind, [q, t], [power(q, t)]))
    quaternions = unit + general
    for i, (a, b) in enumerate(zip(quaternions, quaternions[1:])):
        table.append(("FilterQuaternionMult", "pair-%d" % i, [a, b], [product(a, b)]))
    return table


if __name__ == "__main__":
    write_table(os.path.join(HERE, "Quaternion.table"), "make_tables.py", cases())
