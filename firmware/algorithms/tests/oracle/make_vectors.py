#!/usr/bin/python3
"""Writes the vector tables of the fixed-point library's tests.

Run by hand (python3 make_vectors.py); the tables are committed, so the tests
need no Python. Exact results come from Python's unbounded integers (>> on a
negative number rounds toward minus infinity, as the library's products do);
roots and reciprocals are checked against math.sqrt within the bounds below.
"""
import math
import os
import random

import calibration_vectors
import geometry_vectors
import orientation_vectors
import signal_vectors

HERE = os.path.dirname(os.path.abspath(__file__))
RNG = random.Random(27101)

INT32_MIN = -0x80000000
INT32_MAX = 0x7FFFFFFF
EDGES = [0, 1, -1, INT32_MAX, INT32_MIN, 0x40000000, -0x40000000]

# Relative bounds of the Q30 roots (operands of at least 2^16 for the square
# roots, whose last unit is otherwise a large part of them) and of the
# reciprocals, which square the inverse root.
Q30_BOUND = 3e-5
RECIPROCAL_BOUND = 2 * Q30_BOUND
# The class-chosen step counts stop at this error (one step less near one).
VARIABLE_BOUND = 5e-5
# The Q15 family: a relative bound plus two units of the result.
Q15_RELATIVE = 2e-4
Q15_UNITS = 2.0 / 32768

CHECKSUM_DATA_SIZE = 65536 + 16


def wrap32(value):
    return ((value + 0x80000000) & 0xFFFFFFFF) - 0x80000000


def random32():
    return RNG.randint(INT32_MIN, INT32_MAX)


def log_uniform(low_bits, high_bits):
    return min(INT32_MAX, max(1, int(2 ** RNG.uniform(low_bits, high_bits))))


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def normalise_fixed(x):
    if x > 0x58B90BFC:
        return x >> 1, -1
    n = 0
    while x < 0x2C5C85FE:
        x <<= 1
        n += 1
    return x, n


def normalise_variable(x):
    x &= 0xFFFFFFFF
    if x == 0:
        return 0, 0
    if x & 0x80000000:
        x, n = x >> 1, -1
    else:
        n = 0
        while not x & 0x40000000:
            x <<= 1
            n += 1
    if x > 0x58B90BFB:
        x, n = x >> 1, n - 1
    return x, n


def precision_class(m):
    if 0x3F5C28F6 <= m <= 0x40A3D70A:
        return 1
    if 0x3999999A <= m <= 0x46666666:
        return 2
    return 3


class Rows:
    """Rows of one scalar table."""

    def __init__(self, name):
        self.name = name
        self.rows = []

    def exact(self, op, a, b=0, c=0, value=0, exponent=0):
        self.rows.append((op, "FXP_EXACT", a, b, c, value, exponent, 0.0, 0.0, 0.0))

    def close(self, op, a, real, relative, absolute=0.0, b=0, exponent=None):
        mode = "FXP_CLOSE" if exponent is None else "FXP_EXPONENT_AND_CLOSE"
        self.rows.append((op, mode, a, b, 0, 0, exponent or 0, real, relative, absolute))

    def c_text(self):
        lines = ["const FxpScalarRow %s[] = {" % self.name]
        for op, mode, a, b, c, value, exponent, real, rel, absolute in self.rows:
            lines.append("    {FXP_OP_%s, %s, %s, %s, %s, %s, %d, %s, %s, %s}," % (
                op, mode, c_int(a), c_int(b), c_int(c), c_int(value), exponent,
                c_double(real), c_double(rel), c_double(absolute)))
        lines.append("};")
        lines.append("const int32_t %sCount = %d;" % (self.name, len(self.rows)))
        return "\n".join(lines)


def c_int(value):
    if value == INT32_MIN:
        return "INT32_MIN"
    return str(value)


def c_double(value):
    return repr(float(value))


PRODUCT_SHIFTS = {"MULT_Q15": 15, "MULT_Q29": 29, "MULT_Q30": 30, "MULT_Q16": 16}


def products():
    rows = Rows("fxpProductRows")
    operands = [(a, b) for a in EDGES for b in EDGES]
    operands += [(random32(), random32()) for _ in range(24)]
    operands += [(RNG.randint(-70000, 70000), random32()) for _ in range(8)]
    # One half unit: the rounding product rounds it up, the others drop it.
    operands += [(1, 0x4000), (-1, 0x4000)]
    for op, shift in PRODUCT_SHIFTS.items():
        for a, b in operands:
            rows.exact(op, a, b, value=wrap32((a * b) >> shift))
    for a, b in operands:
        rows.exact("MULT_Q15_ROUNDED", a, b, value=wrap32((a * b + 0x4000) >> 15))
    for op in ("MULT_QFIX", "SHIFT_MULT"):
        for shift in (0, 1, 13, 31, 32, 47, 63):
            for a, b in operands[::5]:
                rows.exact(op, a, b, shift, value=wrap32((a * b) >> shift))
    # The sum of three squares wraps once it passes 2^31 after the shift.
    for x, y, z in [(0, 0, 0), (1 << 13, -(1 << 13), 3), (INT32_MIN, INT32_MIN, INT32_MIN),
                    (INT32_MAX, 12345, -1)] + [(random32(), random32(), random32())
                                                for _ in range(8)]:
        value = wrap32(sum(wrap32((v * v) >> 13) for v in (x, y, z)))
        rows.exact("GYRO_SQUARE_NORM", x, y, z, value=value)
    return rows


def divisions():
    rows = Rows("fxpDivisionRows")
    pairs = [(a, b) for a in EDGES for b in EDGES if b != 0]
    pairs += [(random32(), random32()) for _ in range(40)]
    pairs += [(random32(), RNG.randint(-9, 9) or 1) for _ in range(8)]
    for a, b in pairs:
        rows.exact("FAST_DIVIDE_Q30", a, b, value=wrap32(trunc_div(a << 30, b)))
    for a in EDGES:
        rows.exact("FAST_DIVIDE_Q30", a, 0, value=0)
    # The exact divide's fixed answers: zero operands, a divisor of magnitude
    # one, and 0x80000000 taken as 0x7FFFFFFF.
    for a in EDGES + [random32()]:
        rows.exact("DIVIDE_Q30", a, 0)
        rows.exact("DIVIDE_Q30", 0, a)
        magnitude = INT32_MAX if a == INT32_MIN else abs(a)
        if a != 0:
            rows.exact("DIVIDE_Q30", a, 0x40000000, value=magnitude if a > 0 else -magnitude)
            rows.exact("DIVIDE_Q30", a, -0x40000000, value=-magnitude if a > 0 else magnitude)
    for a, b in pairs + [(INT32_MIN, INT32_MIN), (0x40000000, INT32_MIN), (1, INT32_MAX)]:
        if a != 0 and abs(b) != 0x40000000:
            rows.close("DIVIDE_Q30", a, a / b, RECIPROCAL_BOUND, b=b)
    return rows


def normalisation():
    rows = Rows("fxpNormalisationRows")
    bounds = [0x2C5C85FE, 0x58B90BFB, 0x58B90BFC, 0x3F5C28F6, 0x40A3D70A, 0x3999999A,
              0x46666666]
    values = sorted({v + d for v in bounds for d in (-1, 0, 1)})
    values += [0, 1, 0x40000000, INT32_MAX, INT32_MIN, -1] + [log_uniform(0, 31)
                                                            for _ in range(8)]
    for x in values:
        m, n = normalise_variable(x)
        rows.exact("LIMITS_VALUE", x, value=wrap32(m), exponent=n)
        rows.exact("LIMITS_CLASS", x, value=precision_class(m), exponent=n)
        if x <= 0:
            continue
        # The fixed-step functions keep 0x58B90BFC, the variable ones halve it.
        fixed = normalise_fixed(x)[1]
        rows.close("INVERSE_Q30", x, 2 ** 30 / x, RECIPROCAL_BOUND,
                   exponent=fixed + (fixed & 1))
        rows.close("INVERSE", x, 2 ** 30 / x, VARIABLE_BOUND, exponent=n)
    return rows


def roots():
    rows = Rows("fxpRootRows")
    large = [0x10000, 0x40000000, INT32_MAX, 0x58B90BFC] + [log_uniform(16, 31)
                                                        for _ in range(60)]
    anywhere = [1, 2, 3, INT32_MAX] + [log_uniform(0, 31) for _ in range(60)]
    for x in large:
        real = math.sqrt(x / 2 ** 30)
        rows.close("SQRT_Q30", x, real, Q30_BOUND)
        rows.close("FAST_SQRT", x, real, VARIABLE_BOUND)
    for x in anywhere:
        rows.close("INV_SQRT_Q30", x, 1 / math.sqrt(x / 2 ** 30), Q30_BOUND)
        rows.close("INV_SQRT", x, 1 / math.sqrt(x / 2 ** 30), VARIABLE_BOUND)
        for sign in (1, -1):
            rows.close("INVERSE_Q30", sign * x, sign * 2 ** 30 / x, RECIPROCAL_BOUND)
            rows.close("INVERSE", sign * x, sign * 2 ** 30 / x, VARIABLE_BOUND)
    for x in (INT32_MIN,):
        rows.close("INVERSE_Q30", x, -0.5, RECIPROCAL_BOUND, exponent=0)
        rows.close("INVERSE", x, -0.5, VARIABLE_BOUND, exponent=-1)
    # Out of the domain: zero and negative operands give fixed answers.
    for x in (0, -1, INT32_MIN, -0x40000000):
        rows.exact("SQRT_Q30", x)
        rows.exact("FAST_SQRT", x)
        rows.exact("INV_SQRT_Q30", x, value=0x40000000)
        rows.exact("INV_SQRT", x, value=0x40000000)
    rows.exact("INVERSE_Q30", 0)
    rows.exact("INVERSE", 0)
    return rows


def q15():
    rows = Rows("fxpQ15Rows")
    operands = [1, 2, 22713, 45426, 32768, INT32_MAX] + [log_uniform(0, 31) for _ in range(40)]
    for x in operands:
        real = x / 32768
        rows.close("INV_SQRT_Q15", x, 1 / math.sqrt(real), Q15_RELATIVE, Q15_UNITS)
        # The product with x carries the last unit of the inverse root along.
        rows.close("SQRT_Q15", x, math.sqrt(real), Q15_RELATIVE, Q15_UNITS + 2 * real / 32768)
        if x < 0x40000000:
            for sign in (1, -1):
                rows.close("INVERSE_Q15", sign * x, sign / real, 2 * Q15_RELATIVE, Q15_UNITS)
    for x in operands:
        real = x / 32768
        rows.close("INV_SQRT_Q15_POW", x, 1 / math.sqrt(real), Q15_RELATIVE)
    # The clamps; below 1 the exponent stays as it was.
    for x in (0, -1, INT32_MIN):
        rows.exact("INV_SQRT_Q15_POW", x, exponent=77)
        rows.exact("INV_SQRT_Q15", x)
        rows.exact("SQRT_Q15", x)
    for x, value in [(0, 0), (0x40000000, 1), (INT32_MAX, 1), (-0x40000000, -1),
                     (INT32_MIN, -1)]:
        rows.exact("INVERSE_Q15", x, value=value)
    return rows


def abacus():
    rows = Rows("fxpAbacusRows")
    # sqrt(k^2 / 2^30) is k / 2^15 exactly. Operands from 2^30 on are halved
    # first, which drops the lowest bit of an odd square: those are only close.
    roots = [1, 2, 3, 0x4000, 0x7FFF, 0x8000, 0xB504, 0xFFFE]
    roots += [RNG.randint(1, 0x7FFF) for _ in range(24)]
    roots += [RNG.randint(0x4000, 0x7FFF) * 2 for _ in range(16)]
    for k in roots:
        rows.exact("ABACUS_SQRT", wrap32(k * k), value=k << 15)
    for x in [0x10000000, 0x40000000, 0xFFFFFFFF] + [RNG.randint(1, 0xFFFFFFFF)
                                                     for _ in range(40)]:
        real = math.sqrt(x / 2 ** 30)
        # Within two units of the integer root, which is within one of the real one.
        rows.close("ABACUS_SQRT", wrap32(x), real, 0, 3.0 / 2 ** 30)
        rows.close("ABACUS_INV_SQRT_Q15", wrap32(x), 1 / real, Q15_RELATIVE, Q15_UNITS)
    rows.exact("ABACUS_SQRT", 0)
    rows.exact("ABACUS_INV_SQRT_Q15", 0)
    return rows


def sign_extend16(value):
    value &= 0xFFFF
    return value - 0x10000 if value & 0x8000 else value


def packing():
    lines = ["const FxpPackingRow fxpPackingRows[] = {"]
    values = EDGES + [0x12345678, -0x12345678, 0x7FFF, 0x8000, -0x8000, 0xFF80, 0x80FF]
    values += [random32() for _ in range(16)]
    for v in values:
        big = (v & 0xFFFFFFFF).to_bytes(4, "big")
        low = big[2:]
        lines.append("    {%s, {%s}, {%s}, %d, %d}," % (
            c_int(v), ", ".join(str(b) for b in big), ", ".join(str(b) for b in low),
            sign_extend16(int.from_bytes(low, "big")), sign_extend16(int.from_bytes(low, "little"))))
    lines.append("};")
    lines.append("const int32_t fxpPackingRowsCount = %d;" % len(values))
    return "\n".join(lines)


def djb2(data):
    h = 5381
    for byte in data:
        h = (h * 33 + byte) & 0xFFFFFFFF
    return h


def checksum():
    data = bytes((i * 7 + i // 256) & 0xFF for i in range(CHECKSUM_DATA_SIZE))
    rows = [(-1, 3, djb2(b"abc")), (-1, 0, 5381), (-1, -1, 5381), (-1, INT32_MIN, 5381)]
    assert djb2(b"abc") == 193485963
    for offset, length in [(0, 1), (5, 100), (0, 65535), (0, 65536), (16, 65536), (3, 65537),
                           (3, 65536 + 100), (0, 131072), (0, 131073), (1, INT32_MAX)]:
        count = ((length - 1) % 65536) + 1
        rows.append((offset, length, djb2(data[offset:offset + count])))
    lines = ["const FxpChecksumRow fxpChecksumRows[] = {"]
    lines += ["    {%d, %s, %du}," % (o, c_int(n), h) for o, n, h in rows]
    lines.append("};")
    lines.append("const int32_t fxpChecksumRowsCount = %d;" % len(rows))
    return "\n".join(lines)


def highest_bit():
    def expected(x):
        if x == 0:
            return 0, 0
        if x & 0x80000000:
            return x >> 1, -1
        n = 0
        while not x & 0x40000000:
            x <<= 1
            n += 1
        return x, n
    values = [1, 0x80000000, 0, 0xFFFFFFFF, 0x40000000, 0x7FFFFFFF, 0x3FFFFFFF, 2, 0x00010000]
    values += [RNG.randint(1, 0xFFFFFFFF) >> RNG.randint(0, 31) for _ in range(16)]
    lines = ["const FxpHighestBitRow fxpHighestBitRows[] = {"]
    for x in values:
        normalised, shifts = expected(x)
        lines.append("    {0x%08Xu, 0x%08Xu, %d}," % (x, normalised, shifts))
    lines.append("};")
    lines.append("const int32_t fxpHighestBitRowsCount = %d;" % len(values))
    return "\n".join(lines)


def mounting():
    def code(matrix):
        result = 0
        for row in range(3):
            row_code = 7
            for column in range(3):
                entry = matrix[3 * row + column]
                if entry:
                    row_code = column + (4 if entry < 0 else 0)
                    break
            result |= row_code << (3 * row)
        return result
    matrices = []
    for perm in ([0, 1, 2], [0, 2, 1], [1, 0, 2], [1, 2, 0], [2, 0, 1], [2, 1, 0]):
        for signs in range(8):
            m = [0] * 9
            for row, column in enumerate(perm):
                m[3 * row + column] = -1 if signs >> row & 1 else 1
            matrices.append(m)
    matrices.append([0] * 9)
    matrices.append([0, -1, 0, 0, 0, 0, 1, 1, 1])
    matrices += [[RNG.choice((-1, 0, 1)) for _ in range(9)] for _ in range(12)]
    assert code([1, 0, 0, 0, 1, 0, 0, 0, 1]) == 0x88
    lines = ["const FxpMountingRow fxpMountingRows[] = {"]
    for m in matrices:
        lines.append("    {{%s}, %d}," % (", ".join(str(v) for v in m), code(m)))
    lines.append("};")
    lines.append("const int32_t fxpMountingRowsCount = %d;" % len(matrices))
    return "\n".join(lines)


HEADER = "/* Generated by make_vectors.py; do not edit. */\n"


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def main():
    scalar = [products(), divisions(), normalisation(), roots(), q15(), abacus()]
    binary = ["fxpPackingRows", "fxpChecksumRows", "fxpHighestBitRows", "fxpMountingRows"]
    types = ["FxpPackingRow", "FxpChecksumRow", "FxpHighestBitRow", "FxpMountingRow"]
    declarations = ["extern const FxpScalarRow %s[];\nextern const int32_t %sCount;" % (
        t.name, t.name) for t in scalar]
    geometry = geometry_vectors.tables(RNG)
    declarations += ["extern const FxpGeometryRow %s[];\nextern const int32_t %sCount;" % (
        t.name, t.name) for t in geometry]
    declarations += ["extern const %s %s[];\nextern const int32_t %sCount;" % (t, n, n)
                     for t, n in zip(types, binary)]
    # Its own generator, so that the tables above stay as they are.
    signal, points = signal_vectors.tables(random.Random(27103))
    declarations += ["extern const FxpSignalRow %s[];\nextern const int32_t %sCount;" % (
        t.name, t.name) for t in signal]
    declarations.append("extern const int32_t fxpSpherePoints[][3];\n"
                        "extern const int32_t fxpSpherePointsCount;")
    orientation = orientation_vectors.tables(random.Random(27104))
    calibration, calibration_data = calibration_vectors.tables(random.Random(27106))
    declarations += ["extern const FxpCalibrationRow %s[];\nextern const int32_t %sCount;" % (
        t.name, t.name) for t in calibration]
    declarations.append("extern const int32_t fxpMagSphereStream[][3];\n"
                        "extern const int32_t fxpMagSphereStreamCount;\n"
                        "extern const int32_t fxpRestDirections[][3];\n"
                        "extern const int32_t fxpRestDirectionsCount;\n"
                        "extern const int32_t fxpGyroWindows[][64];")
    declarations += ["extern const FxpOrientationRow %s[];\nextern const int32_t %sCount;" % (
        t.name, t.name) for t in orientation]
    write("VectorTables.h", HEADER + "#ifndef FXP_VECTOR_TABLES_H\n#define FXP_VECTOR_TABLES_H\n\n"
          "#include \"VectorRows.h\"\n\n#define FXP_CHECKSUM_DATA_SIZE %d\n\n%s\n\n#endif\n" % (
              CHECKSUM_DATA_SIZE, "\n".join(declarations)))
    prologue = HEADER + "#include \"VectorTables.h\"\n\n"
    write("ScalarTables.c", prologue + "\n\n".join(t.c_text() for t in scalar) + "\n")
    write("GeometryTables.c", prologue + "\n\n".join(t.c_text() for t in geometry) + "\n")
    write("SignalTables.c", prologue + "\n\n".join(
        [t.c_text() for t in signal] + [points]) + "\n")
    write("OrientationTables.c", prologue + "\n\n".join(t.c_text() for t in orientation) + "\n")
    write("CalibrationTables.c", prologue + "\n\n".join(
        [t.c_text() for t in calibration] + [calibration_data]) + "\n")
    write("BinaryTables.c", prologue + "\n\n".join(
        [packing(), checksum(), highest_bit(), mounting()]) + "\n")


if __name__ == "__main__":
    main()
