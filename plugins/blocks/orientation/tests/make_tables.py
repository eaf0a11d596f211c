#!/usr/bin/python3
"""Writes the reference table of the quaternion to rotation matrix block.

Run by hand; the table is committed, so the tests need no Python. A unit
quaternion (w, x, y, z) gives scipy's rotation matrix (scipy puts the scalar
last); any other quaternion q gives |q|^2 times the matrix of q / |q|.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from scipy.spatial.transform import Rotation  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(131)


def dcm(q):
    n2 = np.dot(q, q)
    unit = q / np.sqrt(n2)
    return n2 * Rotation.from_quat([unit[1], unit[2], unit[3], unit[0]]).as_matrix()


def cases():
    table = []
    for i, q in enumerate(RNG.normal(size=(4, 4))):
        unit = q / np.linalg.norm(q)
        table.append(("FilterQuaternionToDCM", "unit-%d" % i, [unit], [dcm(unit)]))
        table.append(("FilterQuaternionToDCM", "scaled-%d" % i, [q], [dcm(q)]))
    half = np.sqrt(0.5)
    table.append(("FilterQuaternionToDCM", "quarter-turn-z", [[half, 0, 0, half]],
                  [dcm(np.array([half, 0, 0, half]))]))
    return table


if __name__ == "__main__":
    write_table(os.path.join(HERE, "QuaternionToDCM.table"), "make_tables.py", cases())
