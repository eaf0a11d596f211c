#!/usr/bin/python3
"""Writes the reference tables of the internal maths blocks' tests.

Run by hand from anywhere; the tables are committed, so the tests need no
Python. Random inputs come from a fixed seed, so a rerun writes the same.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
import scipy.linalg  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(20170627)


def with_inf_norm(n, norm):
    """A random n x n matrix scaled to the given infinity norm."""
    m = RNG.uniform(-1.0, 1.0, (n, n))
    return m * (norm / np.abs(m).sum(axis=1).max())


def matrix_exp_cases():
    inputs = [("scalar", np.array([[2.0]])),
              ("rotation-generator", np.array([[0.0, 1.0], [-1.0, 0.0]]))]
    for n in (3, 5):
        for norm in (0.4, 0.75, 3.0, 50.0):
            inputs.append(("random-%d-norm-%g" % (n, norm), with_inf_norm(n, norm)))
    return [("FilterMatrixExp", name, [a], [scipy.linalg.expm(a)]) for name, a in inputs]


if __name__ == "__main__":
    write_table(os.path.join(HERE, "MatrixExp.table"), "make_tables.py", matrix_exp_cases())
