#!/usr/bin/python3
# Reference determinants and inverses for the float matrix kernels, computed
# in double precision from inputs that are exact floats.
import os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))
import numpy as np
from oracle_table import write_table

rng = np.random.default_rng(66)


def well_conditioned(n):
    a = rng.uniform(-1.0, 1.0, (n, n)) + n * np.eye(n)
    # Rows swapped so that pivoting has work to do.
    a = a[::-1].copy()
    return a.astype(np.float32).astype(np.float64)


def ones_plus_identity(n):
    return np.eye(n) + np.ones((n, n))


cases = []
for n in range(4, 13):
    a = well_conditioned(n)
    cases.append(("matrix_determinant", "random%d" % n, [a], [np.array([[np.linalg.det(a)]])]))
cases.append(("matrix_determinant", "onesPlusIdentity12", [ones_plus_identity(12)],
              [np.array([[np.linalg.det(ones_plus_identity(12))]])]))
for n in range(4, 14):
    a = well_conditioned(n)
    cases.append(("matrix_inverse", "random%d" % n, [a], [np.linalg.inv(a)]))
cases.append(("matrix_inverse", "onesPlusIdentity13", [ones_plus_identity(13)],
              [np.linalg.inv(ones_plus_identity(13))]))
write_table(os.path.join(HERE, "EmbeddableKernels.table"), os.path.basename(__file__), cases)
