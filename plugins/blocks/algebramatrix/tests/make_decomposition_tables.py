#!/usr/bin/python3
"""Writes Decompositions.table: matrices and what numpy and scipy say of them.

Each line is "<kind> <case> <A> -> <rank> <det> <singular values>
<eigenvalue real parts> <eigenvalue imaginary parts>", the kind being
general, symmetric (indefinite) or spd. Det and the eigenvalues are "none"
for a matrix that is not square; eigenvalues are sorted by real part, then
imaginary part. Run by hand; the table is committed.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
import scipy.linalg  # noqa: E402
from oracle_table import write_table  # noqa: E402

rng = np.random.default_rng(20261217)


def integers(rows, cols):
    return rng.integers(-3, 4, size=(rows, cols)).astype(float)


def case(kind, name, a):
    a = np.atleast_2d(np.asarray(a, dtype=float))
    rows, cols = a.shape
    rank = np.linalg.matrix_rank(a)
    singular = scipy.linalg.svdvals(a).reshape(-1, 1)
    det = None
    real = None
    imag = None
    if rows == cols:
        det = np.linalg.det(a)
        values = np.linalg.eigvals(a)
        values = sorted(values, key=lambda v: (round(v.real, 8), v.imag))
        real = np.array([v.real for v in values]).reshape(-1, 1)
        imag = np.array([v.imag for v in values]).reshape(-1, 1)
    return (kind, name, [a], [rank, det, singular, real, imag])


cases = []
for n in range(1, 7):
    cases.append(case("general", "square%d" % n, rng.standard_normal((n, n))))
for rows, cols in [(3, 2), (5, 3), (6, 4), (2, 1)]:
    cases.append(case("general", "tall%dx%d" % (rows, cols), rng.standard_normal((rows, cols))))
for rows, cols in [(2, 3), (3, 5), (1, 4)]:
    cases.append(case("general", "wide%dx%d" % (rows, cols), rng.standard_normal((rows, cols))))
# Products of small integer matrices: the rank is exact.
for rows, cols, rank in [(3, 3, 2), (4, 4, 2), (4, 3, 1), (3, 4, 2), (6, 6, 3)]:
    a = integers(rows, rank) @ integers(rank, cols)
    cases.append(case("general", "rank%d_%dx%d" % (rank, rows, cols), a))
cases.append(case("general", "zero3x3", np.zeros((3, 3))))
for n in range(1, 7):
    m = rng.standard_normal((n, n))
    cases.append(case("spd", "spd%d" % n, m @ m.T + n * np.eye(n)))
for n in range(2, 7):
    q, _ = np.linalg.qr(rng.standard_normal((n, n)))
    values = rng.uniform(0.5, 3.0, n) * np.where(np.arange(n) % 2 == 0, 1.0, -1.0)
    a = q @ np.diag(values) @ q.T
    cases.append(case("symmetric", "indefinite%d" % n, (a + a.T) / 2))

write_table(os.path.join(HERE, "Decompositions.table"), os.path.basename(__file__), cases)
