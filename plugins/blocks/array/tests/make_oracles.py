#!/usr/bin/python3
"""Writes the reference tables of the array block tests.

Run by hand from this folder after changing a case; the tables are committed,
so the tests need no Python. Every expected value is computed here with numpy
or with plain double arithmetic in the order the block uses, never with the
blocks' own code.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "../../testsupport/python"))
from oracle_table import write_table  # noqa: E402

nan = float("nan")
inf = float("inf")


def mat(rows, cols, values):
    return np.array(values, dtype=np.float64).reshape(rows, cols)


def row(values):
    return mat(1, len(values), values)


def col(values):
    return mat(len(values), 1, values)


class Tables:
    """Cases grouped by table file: one file per set of pins and tolerance."""

    def __init__(self):
        self.tables = {}

    def add(self, table, block, case, inputs, outputs):
        self.tables.setdefault(table, []).append((block, case, inputs, outputs))

    def write(self):
        for name, cases in sorted(self.tables.items()):
            write_table(os.path.join(HERE, name), "make_oracles.py", cases)


def ew(f, *args):
    with np.errstate(all="ignore"):
        return f(*args)


def round_half_away(x):
    def one(v):
        if math.isnan(v) or math.isinf(v):
            return v
        a = abs(v)
        whole = math.floor(a)
        r = whole + (1.0 if a - whole >= 0.5 else 0.0)
        return math.copysign(r, v)

    return np.vectorize(one, otypes=[np.float64])(x)


# Element-wise inputs: ordinary values, domain edges, NaN, infinities, -0 and
# rounding traps, 16 elements so that vectorised loops run.
UNARY_IN = mat(2, 8, [0.3, -0.7, 1.5, -1.0, 0.0, -0.0, 2.5, -2.5,
                      0.49999999999999994, 4503599627370497.0, nan, inf, -inf, 1e-300,
                      710.0, -2.0])
PAIR_A = mat(2, 8, [1.0, -7.0, 7.0, 0.0, 0.0, 1.0, -1.0, nan,
                    inf, -inf, 5.0, 2.5, -0.0, 3.0, 1e308, 2.0])
PAIR_B = mat(2, 8, [0.0, 3.0, -3.0, 0.0, 1.0, 0.0, 0.0, 1.0,
                    inf, 2.0, nan, 2.0, 0.0, 3.0, 10.0, -0.5])
PI = 4.0 * math.atan(1.0)
LN2 = math.log(2.0)


EMPTY = np.zeros((0, 3))


def unary_tables(t, prefix, exact, libm, empty_output):
    """The edge input through every one-input block, and an empty input."""
    for suffix, functions in (("", exact), ("Libm", libm)):
        for block, f in sorted(functions.items()):
            table = "%sUnary%s.table" % (prefix, suffix)
            t.add(table, block, "edges", [UNARY_IN], [ew(f, UNARY_IN)])
            t.add(table, block, "empty", [EMPTY], [empty_output])


def internal_maths(t):
    exact = {
        "FilterCWiseAbs": np.abs,
        "FilterCWiseCeil": np.ceil,
        "FilterCWiseFloor": np.floor,
        "FilterCWiseRound": round_half_away,
        "FilterCWiseSqr": lambda x: x * x,
        "FilterCWiseSqrt": np.sqrt,
    }
    libm = {
        "FilterCWiseACos": np.arccos,
        "FilterCWiseASin": np.arcsin,
        "FilterCWiseATan": np.arctan,
        "FilterCWiseCos": np.cos,
        "FilterCWiseCosh": np.cosh,
        "FilterCWiseExp": np.exp,
        "FilterCWiseLn": np.log,
        "FilterCWiseSin": np.sin,
        "FilterCWiseSinh": np.sinh,
        "FilterCWiseTan": np.tan,
        "FilterCWiseTanh": np.tanh,
    }
    unary_tables(t, "Math", exact, libm, None)
    t.add("MathUnary.table", "FilterCWiseRound", "halves", [row([2.5, -2.5, 0.49, -0.5, -0.4])],
          [row([3.0, -3.0, 0.0, -1.0, -0.0])])

    comparisons = {
        "FilterCWiseEqual": lambda a, b: a == b,
        "FilterCWiseNotEqual": lambda a, b: a != b,
        "FilterCWiseGreater": lambda a, b: a > b,
        "FilterCWiseGreaterEqual": lambda a, b: a >= b,
        "FilterCWiseLess": lambda a, b: a < b,
        "FilterCWiseLessEqual": lambda a, b: a <= b,
    }
    overlap = {
        "FilterCWiseMinus": lambda a, b: a - b,
        "FilterCWisePlus": lambda a, b: a + b,
        "FilterCWiseProduct": lambda a, b: a * b,
        "FilterCWiseQuotient": lambda a, b: a / b,
        "FilterCWiseMod": np.fmod,
        "FilterCWiseAdd": lambda a, b: a + b,
        "FilterCWiseSub": lambda a, b: a - b,
        "FilterCWiseMult": lambda a, b: a * b,
        "FilterCWiseDiv": lambda a, b: a / b,
    }
    for block, f in comparisons.items():
        overlap[block] = (lambda g: lambda a, b: g(a, b).astype(np.float64))(f)
    for block, f in sorted(overlap.items()):
        t.add("MathBinary.table", block, "pairs", [PAIR_A, PAIR_B], [ew(f, PAIR_A, PAIR_B)])
        t.add("MathBinary.table", block, "emptyA", [EMPTY, PAIR_B], [None])
        t.add("MathBinary.table", block, "emptyB", [PAIR_A, EMPTY], [None])
    t.add("MathBinaryLibm.table", "FilterCWisePow", "pairs", [PAIR_A, PAIR_B],
          [ew(np.power, PAIR_A, PAIR_B)])
    t.add("MathBinaryLibm.table", "FilterCWiseAtan2", "pairs", [PAIR_A, PAIR_B],
          [ew(np.arctan2, PAIR_B, PAIR_A)])
    t.add("MathBinary.table", "FilterCWiseAtan2", "quadrants", [row([0.0, -1.0]), row([1.0, 0.0])],
          [row([PI / 2, PI])])
    t.add("MathBinary.table", "FilterCWiseMod", "signs", [row([-7.0, 7.0, 5.0]), row([3.0, -3.0, 0.0])],
          [row([-1.0, 1.0, nan])])

    # A number as second input: the whole of A with b.
    scalar_b = {
        "FilterCWiseAdd": lambda a, b: a + b,
        "FilterCWiseSub": lambda a, b: a - b,
        "FilterCWiseMult": lambda a, b: b * a,
        "FilterCWiseDiv": lambda a, b: a / b,
    }
    numbers = (("b=-0.5", -0.5), ("b=0", 0.0), ("b=nan", nan), ("b=inf", inf))
    for block, f in sorted(scalar_b.items()):
        for name, b in numbers:
            t.add("MathBinary.table", block, name, [PAIR_A, mat(1, 1, [b])], [ew(f, PAIR_A, b)])
    for name, b in numbers:
        t.add("MathBinaryLibm.table", "FilterCWisePow", name, [PAIR_A, mat(1, 1, [b])],
              [ew(np.power, PAIR_A, b)])

    parameter = {
        "FilterCWiseScalarAdd": lambda x, s: x + s,
        "FilterCWiseScalarSub": lambda x, s: x - s,
        "FilterCWiseScalarProduct": lambda x, s: s * x,
        "FilterCWiseScalarQuotient": lambda x, s: x / s,
        "FilterCWiseScalarPow": np.power,
    }
    for block, f in sorted(parameter.items()):
        table = "MathParameterLibm.table" if block == "FilterCWiseScalarPow" else "MathParameter.table"
        for name, s in (("s=2", 2.0), ("s=0", 0.0), ("s=-0.5", -0.5), ("s=nan", nan)):
            t.add(table, block, name, [UNARY_IN, mat(1, 1, [s])], [ew(f, UNARY_IN, s)])
        t.add(table, block, "2x2-parameter", [UNARY_IN, mat(2, 2, [3, 9, 9, 9])],
              [ew(f, UNARY_IN, 3.0)])
        t.add(table, block, "empty-parameter", [UNARY_IN, EMPTY], [None])
        t.add(table, block, "empty-input", [EMPTY, mat(1, 1, [2])], [None])

    # Vector blocks stamp the time of the pass: the test checks values only.
    a32 = mat(3, 2, [1, 2, 3, 4, 5, 6])
    c3 = col([2, -1, 0.5])
    t.add("MathVector.table", "FilterColWiseMult", "scales-rows", [a32, c3], [a32 * c3])
    t.add("MathVector.table", "FilterColWiseMult", "short-column", [a32, col([2, -1])], [None])
    t.add("MathVector.table", "FilterColWiseMult", "row-vector", [a32, row([2, -1])], [None])
    t.add("MathVector.table", "FilterColWiseMult", "no-columns", [np.zeros((3, 0)), c3],
          [np.zeros((3, 0))])
    t.add("MathVector.table", "FilterColWiseMult", "nan-and-inf", [col([nan, inf, 0]), col([1, 0, inf])],
          [col([nan, nan, nan])])
    a23 = mat(2, 3, [1, 2, 3, 4, 5, 6])
    r3 = row([10, -20, 0.5])
    for block, f in (("FilterRowWiseSub", lambda a, b: a - b),
                     ("FilterRowWiseAdd", lambda a, b: a + b)):
        t.add("MathVector.table", block, "each-row", [a23, r3], [f(a23, r3)])
        t.add("MathVector.table", block, "column", [a23, col([1, 2, 3])], [None])
        t.add("MathVector.table", block, "two-rows", [a23, a23], [None])
        t.add("MathVector.table", block, "nan-and-inf", [row([nan, inf, 1]), row([1, inf, -inf])],
              [ew(f, row([nan, inf, 1]), row([1, inf, -inf]))])
        t.add("MathVector.table", block, "no-rows", [EMPTY, r3], [EMPTY])

    for block in ("FilterCWiseThreshold", "FilterCWiseSaturate"):
        t.add("MathClamp.table", block, "defaults",
              [row([-3, 0.5, 7, nan, -inf, inf, -1, 1, -0.0])],
              [row([-1, 0.5, 1, nan, -1, 1, -1, 1, -0.0])])
        t.add("MathClamp.table", block, "empty", [EMPTY], [None])


def public_maths(t):
    exact = {
        "FilterCWiseCube": lambda x: x * (x * x),
        "FilterCWiseDegToRad": lambda x: x * (PI / 180.0),
        "FilterCWiseRadToDeg": lambda x: x * (180.0 / PI),
        "FilterCWiseInv": lambda x: 1.0 / x,
        "FilterCWiseSign": lambda x: np.where(x >= 0, 1.0, -1.0),
    }
    libm = {
        "FilterCWiseLog10": np.log10,
        "FilterCWiseLog2": lambda x: np.log(x) / LN2,
    }
    unary_tables(t, "Math", exact, libm, None)
    t.add("MathUnary.table", "FilterCWiseSign", "zeros-and-nan", [row([-2, -0.0, 0, 3, nan])],
          [row([-1, 1, 1, 1, -1])])
    t.add("MathUnary.table", "FilterCWiseInv", "zeros", [row([0.0, -0.0])], [row([inf, -inf])])
    t.add("MathUnary.table", "FilterCWiseDegToRad", "half-turn", [row([180.0])], [row([PI])])
    t.add("MathUnary.table", "FilterCWiseRadToDeg", "half-turn", [row([PI])], [row([180.0])])
    t.add("MathUnaryLibm.table", "FilterCWiseLog2", "powers", [row([8, 0, -1])], [row([3, -inf, nan])])

    def norm(x):
        acc = 0.0
        for v in x.reshape(-1):
            acc += v * v
        return mat(1, 1, [math.sqrt(acc)])

    for name, x in (("3-4", row([3, 4])), ("ones", np.ones((2, 2))), ("edges", UNARY_IN[:, :6]),
                    ("nan", row([1, nan])), ("inf", row([-inf, 1]))):
        t.add("MathUnary.table", "FilterArrayNorm", name, [x], [ew(norm, x)])
    t.add("MathUnary.table", "FilterArrayNorm", "empty", [EMPTY], [None])

    def compare(p, q, precision):
        if p.shape != q.shape:
            return 0.0
        if p.size == 0:
            return 1.0

        def sq(m):
            acc = 0.0
            for v in m.reshape(-1):
                acc += v * v
            return acc

        with np.errstate(all="ignore"):
            ok = sq(p - q) <= precision * precision * min(sq(p), sq(q))
        return 1.0 if ok else 0.0

    a = mat(2, 3, [1, 2, 3, 4, 5, 6])
    b = a.copy()
    b[1, 2] = 6.5
    c = a * 1.05
    pairs = (("same", a, a), ("one-differs", a, b), ("within-5%", a, c),
             ("transposed", a, a.T.copy()), ("both-0x0", np.zeros((0, 0)), np.zeros((0, 0))),
             ("0x2-and-2x0", np.zeros((0, 2)), np.zeros((2, 0))),
             ("nan", row([1, nan]), row([1, nan])), ("10-and-10.5", row([10]), row([10.5])),
             ("1-and-1.2", row([1]), row([1.2])), ("zeros", row([0, 0]), row([0, 0])),
             ("zeros-and-tiny", row([0, 0]), row([0, 1e-300])),
             ("signed-zeros", row([0.0]), row([-0.0])))
    # "precision" is 0 for FilterArrayEqual and 0.1 for FilterArrayIsApprox.
    for name, p, q in pairs:
        t.add("MathCompare.table", "FilterArrayEqual", name, [p, q], [compare(p, q, 0.0)])
        t.add("MathCompare.table", "FilterArrayIsApprox", name, [p, q], [compare(p, q, 0.1)])


def clamped(f, lo_value, hi_value):
    def one(x):
        if not x > -1.0:
            return lo_value
        if x >= 1.0:
            return hi_value
        return f(x)

    return np.vectorize(one, otypes=[np.float64])


def fold(step, values):
    acc = values[0]
    for x in values[1:]:
        acc = step(acc, x)
    return acc


def embeddable(t):
    b = lambda v: 1.0 if v else 0.0
    exact = {
        "BlockNeg": lambda x: -x,
        "BlockNot": lambda x: (x == 0).astype(np.float64),
        "BlockAbs": np.abs,
        "BlockSqr": lambda x: x * x,
        "BlockSqrt": np.sqrt,
        "BlockCeil": np.ceil,
        "BlockFloor": np.floor,
        "BlockRound": round_half_away,
    }
    libm = {
        "BlockCos": np.cos,
        "BlockCosh": np.cosh,
        "BlockSin": np.sin,
        "BlockSinh": np.sinh,
        "BlockTan": np.tan,
        "BlockTanh": np.tanh,
        "BlockACos": clamped(math.acos, PI, 0.0),
        "BlockASin": clamped(math.asin, -PI / 2, PI / 2),
        "BlockATan": np.arctan,
        "BlockExp": np.exp,
        "BlockLn": np.log,
    }
    # An empty input gives an empty output of its shape.
    unary_tables(t, "Embeddable", exact, libm, EMPTY)
    t.add("EmbeddableUnary.table", "BlockRound", "halves", [row([2.5, -2.5, 0.49, -0.4])],
          [row([3.0, -3.0, 0.0, -0.0])])
    t.add("EmbeddableUnary.table", "BlockNot", "zero-two-half", [row([0, 2, -0.5])], [row([1, 0, 0])])
    t.add("EmbeddableUnary.table", "BlockACos", "clamped", [row([1.5, -2, 1, -1, nan])],
          [row([0.0, PI, 0.0, PI, PI])])
    t.add("EmbeddableUnary.table", "BlockASin", "clamped", [row([2, -1, 1, -1.5, nan])],
          [row([PI / 2, -PI / 2, PI / 2, -PI / 2, -PI / 2])])

    with np.errstate(all="ignore"):
        binary = {
            "BlockAdd": lambda a, c: a + c,
            "BlockSub": lambda a, c: a - c,
            "BlockMult": lambda a, c: a * c,
            "BlockDiv": lambda a, c: a / c,
            "BlockMod": lambda a, c: a - c * np.floor(a / c),
            "BlockLess": lambda a, c: (a < c).astype(np.float64),
            "BlockLessEqual": lambda a, c: (a <= c).astype(np.float64),
            "BlockGreater": lambda a, c: (a > c).astype(np.float64),
            "BlockGreaterEqual": lambda a, c: (a >= c).astype(np.float64),
            "BlockEqual": lambda a, c: (a == c).astype(np.float64),
            "BlockNotEqual": lambda a, c: (a != c).astype(np.float64),
            "BlockAnd": lambda a, c: ((a != 0) & (c != 0)).astype(np.float64),
            "BlockOr": lambda a, c: ((a != 0) | (c != 0)).astype(np.float64),
            "BlockPow": np.power,
            "BlockATan2": np.arctan2,
        }
    shapes = (("same-shape", PAIR_B), ("number", mat(1, 1, [-2.5])),
              ("row", PAIR_B[1:2, :]), ("column", PAIR_B[:, 2:3]))
    for block, f in sorted(binary.items()):
        table = ("EmbeddableBinaryLibm.table" if block in ("BlockPow", "BlockATan2")
                 else "EmbeddableBinary.table")
        for name, other in shapes:
            t.add(table, block, name, [PAIR_A, other], [ew(f, PAIR_A, np.broadcast_to(other, PAIR_A.shape))])
        t.add(table, block, "wrong-shape", [mat(3, 2, [1, 2, 3, 4, 5, 6]), mat(2, 3, [1, 2, 3, 4, 5, 6])],
              [None])
        t.add(table, block, "number-a", [mat(1, 1, [2]), mat(2, 3, [1, 2, 3, 4, 5, 6])], [None])
        t.add(table, block, "no-b", [PAIR_A, None], [None])
        t.add(table, block, "empty-a", [EMPTY, mat(1, 1, [2])], [EMPTY])
    t.add("EmbeddableBinary.table", "BlockMod", "signs", [row([7, -7, 7, 5]), row([3, 3, -3, 0])],
          [row([1, 2, -2, nan])])
    t.add("EmbeddableBinary.table", "BlockATan2", "quadrants", [row([1, 0]), row([0, -1])],
          [row([PI / 2, PI])])
    t.add("EmbeddableBinary.table", "BlockAnd", "nan", [row([nan, nan, 0]), row([1, 0, nan])],
          [row([1, 0, 0])])
    t.add("EmbeddableBinary.table", "BlockOr", "nan", [row([nan, 0, 0]), row([0, nan, 0])],
          [row([1, 1, 0])])

    steps = {
        "Product": lambda acc, x: acc * x,
        "And": lambda acc, x: b(acc != 0 and x != 0),
        "Or": lambda acc, x: b(acc != 0 or x != 0),
        "Sum": lambda acc, x: acc + x,
        "Min": lambda acc, x: x if x < acc else acc,
        "Max": lambda acc, x: x if x > acc else acc,
    }
    inputs = (("2x2", mat(2, 2, [1, 2, 3, 4])), ("signs", mat(2, 2, [1, 5, 3, -2])),
              ("1x4", row([0, 5, -1, 2])), ("3x1", col([2, 0, -1])),
              ("nan-first", row([nan, 1, 3])), ("nan-later", mat(2, 2, [1, nan, 0, -3])),
              ("cancelling", row([1e16, 1, 1, -1e16])), ("infinities", row([inf, 1, -inf])),
              ("ties", mat(2, 3, [2, -0.0, 2, 0.0, -1, -1])))
    for op, step in sorted(steps.items()):
        for where, reduce_one in (("RowWise", lambda m: col([fold(step, list(r)) for r in m])),
                                  ("ColWise", lambda m: row([fold(step, list(c)) for c in m.T])),
                                  ("Array", lambda m: mat(1, 1, [fold(step, list(m.reshape(-1)))]))):
            block = "Block%s%s" % (where, op)
            for name, x in inputs:
                with np.errstate(all="ignore"):
                    t.add("EmbeddableReduce.table", block, name, [x], [reduce_one(x)])
            for name, x in (("0x3", np.zeros((0, 3))), ("3x0", np.zeros((3, 0))),
                            ("0x0", np.zeros((0, 0)))):
                t.add("EmbeddableReduce.table", block, name, [x], [None])


def seq_sum(values):
    acc = 0.0
    first = True
    for v in values:
        acc = v if first else acc + v
        first = False
    return acc


def statistics(t):
    offset = row([1e8 + 1, 1e8 + 2, 1e8 + 3])
    inputs = (("2x2", mat(2, 2, [1, 2, 3, 4])), ("1-5-3-2", mat(2, 2, [1, 5, 3, 2])),
              ("row", row([1, 2, 3])), ("column", col([4, -1, 2.5])),
              ("constant", row([0.7] * 7)), ("offset-row", offset), ("offset-column", offset.T.copy()),
              ("nan", mat(2, 3, [nan, 1, 2, 3, nan, 0])), ("ties", mat(2, 2, [2, 2, -0.0, 0.0])),
              ("3x4", mat(3, 4, [0.5, -1, 7, 2, 3, 3, -8, 1e-3, 10, 0, 1, 2])))
    empties = (("0x2", np.zeros((0, 2))), ("2x0", np.zeros((2, 0))))

    def rows_of(m):
        return [list(r) for r in m]

    def fold_max(vals):
        return fold(lambda acc, x: x if acc < x else acc, vals)

    def fold_min(vals):
        return fold(lambda acc, x: x if x < acc else acc, vals)

    exact = {
        "FilterArraySum": lambda m: mat(1, 1, [seq_sum(m.reshape(-1))]),
        "FilterCWiseSum": lambda m: mat(1, 1, [seq_sum(m.reshape(-1))]),
        "FilterColWiseMax": lambda m: row([fold_max(c) for c in rows_of(m.T)]),
        "FilterColWiseMin": lambda m: row([fold_min(c) for c in rows_of(m.T)]),
        "FilterColWiseSum": lambda m: row([seq_sum(c) for c in rows_of(m.T)]),
        "FilterRowWiseMax": lambda m: col([fold_max(r) for r in rows_of(m)]),
        "FilterRowWiseMin": lambda m: col([fold_min(r) for r in rows_of(m)]),
        "FilterRowWiseSum": lambda m: col([seq_sum(r) for r in rows_of(m)]),
        "FilterColWiseCumSum": lambda m: np.cumsum(m, axis=0),
        "FilterRowWiseCumSum": lambda m: np.cumsum(m, axis=1),
        "FilterColWiseMean": lambda m: row([seq_sum(c) / len(c) for c in rows_of(m.T)]),
        "FilterRowWiseMean": lambda m: col([seq_sum(r) / len(r) for r in rows_of(m)]),
        "FilterArrayMean": lambda m: mat(1, 1, [seq_sum(m.reshape(-1)) / m.size]),
    }
    numeric = {
        "FilterColWiseVariance": lambda m: np.var(m, axis=0, keepdims=True),
        "FilterRowWiseVariance": lambda m: np.var(m, axis=1, keepdims=True),
        "FilterColWiseStdev": lambda m: np.std(m, axis=0, keepdims=True),
        "FilterRowWiseStdev": lambda m: np.std(m, axis=1, keepdims=True),
        "FilterStdev": lambda m: mat(1, 1, [np.std(m)]),
    }
    for block, f in sorted(exact.items()):
        for name, x in inputs:
            t.add("StatsUnary.table", block, name, [x], [ew(f, x)])
        for name, x in empties:
            t.add("StatsUnary.table", block, name, [x], [None])
    for block, f in sorted(numeric.items()):
        for name, x in inputs:
            t.add("StatsUnaryNumeric.table", block, name, [x], [ew(f, x)])
        for name, x in empties:
            t.add("StatsUnaryNumeric.table", block, name, [x], [None])
    for name, x in inputs:
        t.add("StatsMeanCoeff.table", "FilterMeanCoeff", name, [x],
              [mat(1, 1, [seq_sum(x.reshape(-1)) / x.size])])
        t.add("StatsStandardDeviation.table", "FilterStandardDeviation", name, [x],
              [mat(1, 1, [ew(np.std, x)])])
    for name, x in empties:
        t.add("StatsMeanCoeff.table", "FilterMeanCoeff", name, [x], [None])
        t.add("StatsStandardDeviation.table", "FilterStandardDeviation", name, [x], [None])

    def visit(m, replaces):
        best, bi, bj = m[0, 0], 0, 0
        for j in range(m.shape[1]):
            for i in range(m.shape[0]):
                if (i, j) != (0, 0) and replaces(best, m[i, j]):
                    best, bi, bj = m[i, j], i, j
        return mat(1, 1, [best]), row([bi, bj])

    visitors = {
        "FilterArrayMax": lambda kept, x: kept < x,
        "FilterArrayMin": lambda kept, x: x < kept,
        "FilterArrayExtrema": lambda kept, x: abs(kept) < abs(x),
    }
    visited = inputs + (("1-7-7-2", mat(2, 2, [1, 7, 7, 2])), ("3-5-4-1", mat(2, 2, [3, -5, 4, 1])),
                        ("5-5", row([5, -5])), ("nan-later", row([1, nan, 2])))
    for block, rule in sorted(visitors.items()):
        for name, x in visited:
            t.add("StatsVisitor.table", block, name, [x], list(visit(x, rule)))
        for name, x in empties:
            t.add("StatsVisitor.table", block, name, [x], [None, None])

    a = mat(2, 8, [1, 2, nan, 3, -0.0, 0.0, inf, -inf, 5, nan, nan, 4, 4, 1e300, -1, 2])
    c = mat(2, 8, [2, 2, 1, nan, 0.0, -0.0, 1, 0, 4, nan, 1, 4, 5, 1e301, -1, 1])
    pick_max = np.vectorize(lambda x, y: y if x < y else x, otypes=[np.float64])
    pick_min = np.vectorize(lambda x, y: y if y < x else x, otypes=[np.float64])
    for block, pick in (("FilterCWiseMax", pick_max), ("FilterCWiseMin", pick_min)):
        t.add("StatsBinary.table", block, "pairs", [a, c], [pick(a, c)])
        t.add("StatsBinary.table", block, "overlap", [row([1, 2, 3]), col([3, 0])],
              [pick(row([1]), row([3]))])
        t.add("StatsBinary.table", block, "empty", [np.zeros((0, 2)), c], [None])

    def covariance(x, ddof):
        return np.atleast_2d(np.cov(x, rowvar=False, ddof=ddof))

    samples = (("3x2", mat(3, 2, [1, 2, 2, 4, 3, 6])),
               ("offset", np.column_stack([offset.T[:, 0], [3.0, 1.0, 2.0]])),
               ("5x3", mat(5, 3, [1, 0.5, -2, 2, 0.1, 4, 3, 0.7, 1, 4, -0.2, 0, 5, 0.3, 9])),
               ("constant-column", mat(3, 2, [1, 2, 2, 2, 4, 2])))
    for name, x in samples:
        t.add("StatsCovariance.table", "FilterCovarianceMatrix", name, [x], [covariance(x, 0)])
        t.add("StatsCovariance.table", "FilterSampleCovariance", name, [x], [covariance(x, 1)])
        with np.errstate(all="ignore"):
            v = covariance(x, 1)
            d = np.sqrt(np.diag(v))
            t.add("StatsCovariance.table", "FilterCorrelation", name, [x], [v / np.outer(d, d)])
    one_row = row([1, 2, 3])
    t.add("StatsCovariance.table", "FilterCovarianceMatrix", "1x3", [one_row], [np.zeros((3, 3))])
    t.add("StatsCovariance.table", "FilterSampleCovariance", "1x3", [one_row], [None])
    t.add("StatsCovariance.table", "FilterCorrelation", "1x3", [one_row], [None])
    # Rows without columns: an empty result, except where an empty input gives nothing.
    t.add("StatsCovariance.table", "FilterCovarianceMatrix", "3x0", [np.zeros((3, 0))], [None])
    for block in ("FilterSampleCovariance", "FilterCorrelation"):
        t.add("StatsCovariance.table", block, "3x0", [np.zeros((3, 0))], [np.zeros((0, 0))])
    for block in ("FilterCovarianceMatrix", "FilterSampleCovariance", "FilterCorrelation"):
        t.add("StatsCovariance.table", block, "0x2", [np.zeros((0, 2))], [None])

    def pair_cov(p, q):
        return mat(1, 1, [np.mean((p.reshape(-1) - p.mean()) * (q.reshape(-1) - q.mean()))])

    pairs = (("doubling", row([1, 2, 3]), row([2, 4, 6])),
             ("offset", offset, row([3, 1, 2])),
             ("shapes", mat(2, 2, [1, 2, 3, 4]), row([4, 3, 2, 1])),
             ("constant", row([0.7] * 5), row([1, 2, 3, 4, 5])))
    for name, p, q in pairs:
        t.add("StatsPairCovariance.table", "FilterCovariance", name, [p, q], [pair_cov(p, q)])
    t.add("StatsPairCovariance.table", "FilterCovariance", "counts-differ", [row([1, 2, 3]), row([1, 2])],
          [None])
    t.add("StatsPairCovariance.table", "FilterCovariance", "empty", [np.zeros((0, 2)), row([1, 2])],
          [None])


# Stateful blocks: one case per pass, named "<stream>.<pass>"; the passes of a
# stream run in order on one block. The moving windows hold WINDOW samples.
WINDOW = 5
DBL_MAX = np.finfo(np.float64).max


def is_reset_value(v):
    return v is not None and v.size > 0 and not (v[0, 0] == 0.0)


def moving_windows(t):
    rng = np.random.default_rng(57)

    def mean_stream(name, steps):
        window, pending = [], False
        for k, (x, reset) in enumerate(steps):
            if is_reset_value(reset):
                pending = True
            out = None
            if x is not None and x.shape[0] >= 1 and x.shape[1] >= 1:
                if window and window[0].shape != x.shape:
                    pending = True
                if pending:
                    window, pending = [], False
                while len(window) >= WINDOW:
                    window.pop(0)
                window.append(x.copy())
                out = x.copy()
                with np.errstate(all="ignore"):
                    for sample in reversed(window[:-1]):
                        out = out + sample
                    out = out / len(window)
            t.add("RunningMean.table", "FilterMean", "%s.%d" % (name, k), [x, reset], [out])

    def median_stream(name, steps):
        window = []
        for k, x in enumerate(steps):
            if window and window[0].shape != x.shape:
                window = []
            while len(window) >= WINDOW:
                window.pop(0)
            window.append(x.copy())
            ordered = np.sort(np.stack(window), axis=0)  # NaN last
            n = len(window)
            if n % 2:
                out = ordered[(n - 1) // 2]
            else:
                out = (ordered[n // 2 - 1] + ordered[n // 2]) / 2.0
            t.add("RunningMedian.table", "FilterMedian", "%s.%d" % (name, k), [x], [out])

    noise = [rng.normal(10.0, 3.0, (2, 3)) for _ in range(12)]
    mean_stream("noise", [(x, None) for x in noise])
    mean_stream("resets", [(x, r) for x, r in zip(
        noise, [None, row([0]), None, row([1, 0]), None, np.zeros((0, 0)), row([nan]), None,
                None, row([-3]), None, None])])
    mean_stream("shapes", [(row([1, 2]), None), (col([3, 4]), None), (col([5, 6]), None),
                           (np.zeros((0, 2)), row([2])), (col([7, 8]), None),
                           (row([1, 2, 3]), None)])
    mean_stream("specials", [(row([1, inf, nan]), None), (row([2, -inf, 0]), None),
                             (row([3, 0, 0]), None), (row([4, 0, 0]), None),
                             (row([5, 0, 0]), None), (row([6, 0, 0]), None),
                             (row([7, 0, 0]), None)])
    median_stream("noise", noise)
    median_stream("nan", [row([nan, 1]), row([1, nan]), row([2, nan]), row([nan, 3]),
                          row([0, -1]), row([nan, nan]), row([5, 2])])
    median_stream("shapes", [row([1, 2]), row([4, 0]), col([3, 4]), np.zeros((0, 2)), row([7, 8])])
    median_stream("ties", [row([1, -0.0]), row([1, 0.0]), row([2, 0.0]), row([1, -0.0])])


def running_statistics(t):
    rng = np.random.default_rng(122)
    names = ("N", "min", "max", "mean", "sum", "sumsqr", "stddev", "var")

    def stream(name, steps):
        history = None
        pending = False
        for k, (x, reset) in enumerate(steps):
            if is_reset_value(reset):
                pending = True
            outs = [None] * len(names)
            if x is not None:
                if history is None or len(history) != x.size:
                    history = [[] for _ in range(x.size)]
                if pending:
                    history = [[] for _ in range(x.size)]
                    pending = False
                if x.size:
                    columns = []
                    for e, v in enumerate(x.reshape(-1)):
                        h = history[e]
                        h.append(v)
                        lo, hi, total, squares = DBL_MAX, -DBL_MAX, 0.0, 0.0
                        for value in h:
                            lo = value if value < lo else lo
                            hi = value if value > hi else hi
                            total += value
                            squares += value * value
                        var = float(np.var(h))
                        std = math.sqrt(var) if var > 0 else 0.0
                        columns.append([len(h), lo, hi, total / len(h), total, squares, std, var])
                    outs = [np.array([c[i] for c in columns]).reshape(x.shape)
                            for i in range(len(names))]
            t.add("RunningStatistics.table", "FilterStatistics", "%s.%d" % (name, k), [x, reset],
                  outs)

    stream("noise", [(rng.normal(1e3, 2.0, (2, 2)), None) for _ in range(6)]
           + [(rng.normal(1e3, 2.0, (2, 2)), row([1]) if k == 1 else None) for k in range(5)])
    stream("offset", [(rng.uniform(-1, 1, (1, 3)) + 1e6, None) for _ in range(9)])
    stream("nan", [(row([1, nan]), None), (row([nan, 2]), None), (row([3, 4]), row([0])),
                   (row([-2, 5]), None)])
    stream("shapes", [(row([1, 2]), None), (col([3, 4]), None), (row([1, 2, 3]), None),
                      (np.zeros((0, 3)), None), (row([4, 5, 6]), None)])
    stream("constant", [(row([0.1, -7.3]), None)] * 8)


def running_regression(t):
    rng = np.random.default_rng(8122)

    def stream(name, steps):
        history = None
        for k, (x, y, reset) in enumerate(steps):
            slope = intercept = None
            if x.size != y.size or x.size == 0:
                history = None
            else:
                if history is None or len(history) != x.size or is_reset_value(reset):
                    history = [[] for _ in range(x.size)]
                a, n = [], []
                for e, (u, v) in enumerate(zip(x.reshape(-1), y.reshape(-1))):
                    history[e].append((u, v))
                    xs = np.array([p[0] for p in history[e]])
                    ys = np.array([p[1] for p in history[e]])
                    mx, my = xs.mean(), ys.mean()
                    vx = np.mean((xs - mx) ** 2)
                    cxy = np.mean((xs - mx) * (ys - my))
                    if abs(vx) >= 1e-6 or (vx > 0 and cxy > vx):
                        a.append(cxy / vx)
                        n.append(my - cxy / vx * mx)
                    else:
                        a.append(0.0)
                        n.append(my)
                slope = np.array(a).reshape(x.shape)
                intercept = np.array(n).reshape(x.shape)
            t.add("RunningRegression.table", "FilterLinearRegression2d", "%s.%d" % (name, k),
                  [x, y, reset], [slope, intercept])

    keep = row([0])
    xs = [rng.uniform(0, 10, (1, 3)) + 1e6 for _ in range(10)]
    stream("line", [(x, 3 * x - 2e6 + rng.normal(0, 0.5, x.shape), keep) for x in xs])
    stream("resets", [(x, -0.5 * x + rng.normal(0, 1, x.shape), r) for x, r in zip(
        xs, [keep, keep, keep, row([1]), keep, row([nan]), keep, np.zeros((0, 0)), keep, keep])])
    stream("constant-x", [(row([2.0, -1.0]), rng.normal(0, 1, (1, 2)), keep) for _ in range(5)])
    stream("narrow-x", [(row([5 + 1e-4 * k]), row([float(k % 3)]), keep) for k in range(6)])
    stream("mismatch", [(row([0, 1]), row([1, 3]), keep), (row([1, 2]), row([3, 5]), keep),
                        (row([1, 2]), row([1, 2, 3]), keep), (row([2, 3]), row([5, 7]), keep),
                        (row([3, 4]), row([7, 9]), keep)])


def main():
    t = Tables()
    internal_maths(t)
    public_maths(t)
    embeddable(t)
    statistics(t)
    moving_windows(t)
    running_statistics(t)
    running_regression(t)
    t.write()


if __name__ == "__main__":
    main()
