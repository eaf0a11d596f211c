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
from scipy.spatial.transform import Rotation  # noqa: E402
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


def matrix_norm_cases():
    """sqrt(2) times the rotation angle, and the unit axis."""
    cases = []
    for i, r in enumerate(Rotation.random(6, random_state=7)):
        rotvec = r.as_rotvec()
        angle = np.linalg.norm(rotvec)
        cases.append(("FilterMatrixNorm", "random-%d" % i, [r.as_matrix()],
                      [np.sqrt(2.0) * angle, rotvec / angle]))
    # Half turns: the axis sign is the one taken from the upper triangle.
    for name, diagonal, axis in (("half-turn-x", (1, -1, -1), (1, 0, 0)),
                                 ("half-turn-z", (-1, -1, 1), (0, 0, 1)),
                                 ("half-turn-y", (-1, 1, -1), (0, 1, 0))):
        cases.append(("FilterMatrixNorm", name, [np.diag(diagonal).astype(float)],
                      [np.sqrt(2.0) * np.pi, np.array(axis, dtype=float)]))
    r = Rotation.from_rotvec([0.3, -0.2, 0.5]).as_matrix()
    cases.append(("FilterMatrixNorm", "row-of-nine", [r.reshape(1, 9)],
                  [np.sqrt(2.0) * np.linalg.norm([0.3, -0.2, 0.5]),
                   np.array([0.3, -0.2, 0.5]) / np.linalg.norm([0.3, -0.2, 0.5])]))
    return cases


def pca_case(name, x):
    """Components by decreasing variance (signs as eigh gives them; tests
    compare up to sign), coordinates, variances, percentages, running sums."""
    values, vectors = np.linalg.eigh(np.cov(x, rowvar=False, bias=True))
    order = np.argsort(values)[::-1]
    values, vectors = values[order], vectors[:, order]
    coordinates = (x - x.mean(axis=0)) @ vectors
    percentages = values / values.sum() * 100.0
    return ("FilterMatrixPCA", name, [x],
            [vectors, coordinates, values.reshape(-1, 1), percentages.reshape(-1, 1),
             np.cumsum(percentages).reshape(-1, 1)])


def pca_cases():
    return [pca_case("three-by-two", np.array([[1.0, 2.0], [3.0, 4.0], [5.0, 9.0]])),
            pca_case("random-50-by-4", RNG.normal(size=(50, 4)) * [3.0, 2.0, 1.0, 0.5])]


if __name__ == "__main__":
    write_table(os.path.join(HERE, "MatrixExp.table"), "make_tables.py", matrix_exp_cases())
    write_table(os.path.join(HERE, "MatrixNorm.table"), "make_tables.py", matrix_norm_cases())
    write_table(os.path.join(HERE, "MatrixPCA.table"), "make_tables.py", pca_cases())
