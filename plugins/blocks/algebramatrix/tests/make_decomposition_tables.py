#!/usr/bin/python3
"""Writes Decompositions.table: matrices and what numpy and scipy say of them,
and Arithmetic.table: inverse, determinant, product and pseudo-inverse cases
in the form the blocks' own oracle check reads.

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


def pinv(a):
    """Pseudo-inverse with an absolute cut-off: |sigma| <= 1e-10 counts as 0."""
    u, sigma, vt = np.linalg.svd(a, full_matrices=False)
    inverted = np.array([0.0 if abs(x) <= 1e-10 else 1.0 / x for x in sigma])
    return vt.T @ np.diag(inverted) @ u.T


def well_conditioned(n):
    return rng.standard_normal((n, n)) + (n ** 0.5) * np.eye(n)


def paired(first, second, size):
    """Both names of a pair on small cases; the large ones once (one class)."""
    return (first, second) if size <= 20 else (first,)


arithmetic = []
for n in [1, 2, 3, 5, 8, 20, 50, 100]:
    a = well_conditioned(n)
    for block in paired("FilterMatrixInv", "FilterMatrixInverse", n):
        arithmetic.append((block, "n%d" % n, [a], [np.linalg.inv(a)]))
    if n <= 50:
        arithmetic.append(("FilterMatrixDet", "n%d" % n, [a], [np.linalg.det(a)]))
        arithmetic.append(("FilterMatrixDeterminant", "n%d" % n, [a], [np.linalg.det(a)]))
for rows, inner, cols in [(2, 3, 4), (1, 5, 1), (5, 1, 5), (20, 30, 10), (100, 100, 100)]:
    a = rng.standard_normal((rows, inner))
    b = rng.standard_normal((inner, cols))
    for block in paired("FilterMatrixProduct", "FilterMatrixMult", rows):
        arithmetic.append((block, "p%dx%dx%d" % (rows, inner, cols), [a, b], [a @ b]))
pseudo = [
    ("cutoff_under", np.array([[1.0, 0.0], [0.0, 1e-12]])),
    ("cutoff_over", np.array([[1.0, 0.0], [0.0, 1e-9]])),
    ("zero2x3", np.zeros((2, 3))),
]
for rows, cols in [(3, 2), (2, 3), (1, 4), (4, 1), (30, 20), (20, 30)]:
    pseudo.append(("full%dx%d" % (rows, cols), rng.standard_normal((rows, cols))))
for rows, cols, rank in [(3, 3, 2), (5, 3, 2), (3, 5, 2), (8, 6, 3), (6, 8, 1), (30, 20, 7)]:
    a = integers(rows, rank) @ integers(rank, cols)
    pseudo.append(("rank%d_%dx%d" % (rank, rows, cols), a))
for name, a in pseudo:
    for block in ("FilterMatrixPseudoInv", "FilterMatrixPseudoInverse"):
        arithmetic.append((block, name, [a], [pinv(a)]))

write_table(os.path.join(HERE, "Arithmetic.table"), os.path.basename(__file__), arithmetic)
