"""Vector, matrix, quaternion and angle tables of the fixed-point library.

Imported by make_vectors.py. Integer results are exact (Python integers);
geometric results are compared with double precision within the bounds
given per table.
"""
import math

ONE = 1 << 30
INT32_MIN = -0x80000000
INT32_MAX = 0x7FFFFFFF
# Normalised vectors: 5e-5 of one.
UNIT_BOUND = int(5e-5 * ONE)


def wrap32(value):
    return ((value + 0x80000000) & 0xFFFFFFFF) - 0x80000000


def q30(value):
    return max(INT32_MIN, min(INT32_MAX, int(round(value * ONE))))


def mul(a, b, shift=30):
    return wrap32((a * b) >> shift)


class GeometryRows:
    def __init__(self, name):
        self.name = name
        self.rows = []

    def add(self, op, inputs, want, tolerance=0, returned=0):
        assert len(inputs) <= 18 and len(want) <= 9
        self.rows.append((op, inputs, want, tolerance, returned))

    def c_text(self):
        lines = ["const FxpGeometryRow %s[] = {" % self.name]
        for op, inputs, want, tolerance, returned in self.rows:
            lines.append("    {FXP_G_%s, {%s}, {%s}, %d, %d}," % (
                op, ", ".join(c_int(v) for v in inputs) or "0",
                ", ".join(c_int(v) for v in want) or "0", tolerance, returned))
        lines.append("};")
        lines.append("const int32_t %sCount = %d;" % (self.name, len(self.rows)))
        return "\n".join(lines)


def c_int(value):
    return "INT32_MIN" if value == INT32_MIN else str(value)


def unit_quaternion(rng):
    q = [rng.gauss(0, 1) for _ in range(4)]
    n = math.sqrt(sum(v * v for v in q))
    return [v / n for v in q]


def hamilton(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return [aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by + ay * bw + az * bx - ax * bz, aw * bz + ax * by - ay * bx + az * bw]


def rotate_body_to_inertial(q, v):
    conjugate = [q[0], -q[1], -q[2], -q[3]]
    return hamilton(hamilton(q, [0.0] + list(v)), conjugate)[1:]


def edges(rng):
    rows = GeometryRows("fxpGeometryEdgeRows")
    identity = [ONE, 0, 0, 0]
    for _ in range(4):
        b = [q30(v) for v in unit_quaternion(rng)]
        rows.add("QUAT_MULT", identity + b, b)
        v = [q30(rng.uniform(-0.9, 0.9)) for _ in range(3)]
        rows.add("ROTATE_THERE_AND_BACK", b + v, v, 8)
        qd = [x / ONE for x in b]
        expected = [q30(x) for x in rotate_body_to_inertial(qd, [x / ONE for x in v])]
        rows.add("ROTATE_ALIAS", b + v, expected + expected, 16)
        rows.add("QUAT_ADD", b + v + [INT32_MAX], [wrap32(x + y) for x, y in zip(b, v + [INT32_MAX])])
        rows.add("QUAT_INVERT", b, [b[0]] + [wrap32(-x) for x in b[1:]])
    rows.add("MATRIX_TO_QUAT", [ONE, 0, 0, 0, ONE, 0, 0, 0, ONE], identity, 4)
    # Not a rotation: the four squares are a quarter each, the pivot is w, and
    # the Newton step takes its root 0.5 to 0.6875.
    rows.add("MATRIX_TO_QUAT", [0] * 9, [0x2C000000, 0, 0, 0])
    for g in (2, 1000, 1 << 20, ONE, INT32_MAX):
        rows.add("ACCEL_TILT", [0, 0, g], identity)
    rows.add("ACCEL_TILT", [0, 0, 0], identity)
    rows.add("ACCEL_TILT", [1, 0, 0], identity)
    # From 2.0 on; the truncating root leaves exactly 2.0 eight units below.
    for v in ([INT32_MAX, INT32_MAX, 0], [q30(1.4149), q30(1.4149), 0], [INT32_MIN, 0, 0]):
        rows.add("NORM", v, [0x7FFFFFFE])
    rows.add("NORM", [ONE, 0, 0], [ONE], 8)
    rows.add("ERROR_LENGTH", [ONE, ONE, ONE, -ONE // 2, -ONE // 2, -ONE // 2], [0x7FFFFFFE])
    rows.add("ROTATION_VECTOR", [-ONE, 1, 2, 3], [-1, -2, -3], 0, 1)
    rows.add("ROTATION_VECTOR", [ONE, 1, 2, 3], [1, 2, 3], 0, 0)
    rows.add("ROTATION_VECTOR", [0, INT32_MIN, 0, -1], [INT32_MIN, 0, -1], 0, 0)
    rows.add("SCALAR_PART", [0, 0, 0], identity, 64)
    rows.add("SCALAR_PART", [ONE // 2, ONE // 2, ONE // 2], [q30(0.5), ONE // 2, ONE // 2, ONE // 2], 64)
    rows.add("SCALAR_PART", [ONE, ONE, 0], [0, ONE, ONE, 0])
    rows.add("SIN_Q15", [1000], [1000])
    rows.add("SIN_Q15", [-6130], [-6130])
    for y, x, angle in [(0, -5, 102944), (5, 0, 51472), (-5, 0, -51472), (0, 5, 0), (0, 0, 0),
                        (INT32_MIN, INT32_MIN, -77208)]:
        rows.add("ATAN2", [y, x], [angle], 16 if angle == -77208 else 0)
    return rows


def inverse3(m):
    a, b, c, d, e, f, g, h, i = m
    cof = [e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
           c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d]
    det = a * cof[0] + b * cof[3] + c * cof[6]
    return [v / det for v in cof], det


def vectors_and_matrices(rng):
    rows = GeometryRows("fxpVectorMatrixRows")

    def r32():
        return rng.randint(INT32_MIN, INT32_MAX)

    for _ in range(6):
        a = [r32() for _ in range(3)]
        b = [r32() for _ in range(3)]
        rows.add("CROSS", a + b, [wrap32((a[1] * b[2] - a[2] * b[1]) >> 30),
                                  wrap32((a[2] * b[0] - a[0] * b[2]) >> 30),
                                  wrap32((a[0] * b[1] - a[1] * b[0]) >> 30)])
        rows.add("DOT", a + b, [wrap32(sum(x * y for x, y in zip(a, b)) >> 30)])
        rows.add("SCALAR_PRODUCT", a + b, [wrap32(sum(mul(x, y) for x, y in zip(a, b)))])
        m = [r32() >> rng.randint(0, 2) for _ in range(9)]
        n = [r32() for _ in range(9)]
        rows.add("MATRIX_MULT", m + n, [wrap32(sum(mul(m[3 * r + k], n[3 * k + c])
                                                   for k in range(3)))
                                        for r in range(3) for c in range(3)])
        # Row sums beyond 32 bits saturate.
        rows.add("MATRIX_VECTOR", m + a, [max(INT32_MIN, min(INT32_MAX, sum(
            mul(m[3 * r + k], a[k]) for k in range(3)))) for r in range(3)])
        rows.add("TRANSPOSE", m, [m[3 * c + r] for r in range(3) for c in range(3)])
    # Each product fits, their sums do not.
    rows.add("MATRIX_VECTOR", [INT32_MAX] * 9 + [ONE] * 3, [INT32_MAX] * 3)
    rows.add("MATRIX_VECTOR", [INT32_MAX] * 9 + [-ONE] * 3, [INT32_MIN] * 3)
    for _ in range(8):
        # Below sqrt(2): the Q30 square length must fit 32 bits.
        v = [rng.uniform(-1, 1) for _ in range(3)]
        n = math.sqrt(sum(x * x for x in v))
        length = rng.uniform(0.05, 1.4)
        v = [x * length / n for x in v]
        n = length
        unit = [q30(x / n) for x in v]
        raw = [q30(x) for x in v]
        rows.add("NORMALISE_VECTOR", raw, unit, UNIT_BOUND)
        rows.add("NORMALISE_HALVED", raw, unit, UNIT_BOUND)
        q = [rng.uniform(-0.9, 0.9) for _ in range(4)]
        nq = math.sqrt(sum(x * x for x in q))
        rows.add("NORMALISE_QUAT", [q30(x) for x in q], [q30(x / nq) for x in q], UNIT_BOUND)
        rows.add("NORM", raw, [min(0x7FFFFFFE, q30(n))], UNIT_BOUND)
    rows.add("NORMALISE_HALVED", [3, 0, 0], [0, 0, 0])
    # Symmetric positive matrices: relative 1e-4 of the largest entry of the inverse.
    count = 0
    while count < 12:
        b = [[rng.uniform(-1, 1) for _ in range(3)] for _ in range(3)]
        m = [sum(b[r][k] * b[c][k] for k in range(3)) + (0.3 if r == c else 0)
             for r in range(3) for c in range(3)]
        if max(abs(x) for x in m) >= 1.9:
            continue
        fixed = [q30(x) for x in m]
        inverse, det = inverse3([x / ONE for x in fixed])
        if det >= 1.3 or max(abs(x) for x in inverse) >= 1.5:
            continue
        tolerance = int(math.ceil(1e-4 * max(abs(x) for x in inverse) * ONE))
        rows.add("SYMMETRIC_INVERSE", fixed, [q30(x) for x in inverse], tolerance)
        count += 1
    # Above 2 ln 2 the determinant is halved once; the reciprocal's exponent
    # is still 0, so the inverse stays right.
    inverse = q30(1 / 1.2)
    rows.add("SYMMETRIC_INVERSE", [q30(1.2), 0, 0, 0, q30(1.2), 0, 0, 0, q30(1.2)],
             [inverse, 0, 0, 0, inverse, 0, 0, 0, inverse], int(1e-4 * ONE))
    return rows


def trigonometry(rng):
    rows = GeometryRows("fxpTrigonometryRows")
    for _ in range(60):
        scale = 2 ** rng.randint(0, 31)
        y = max(INT32_MIN, min(INT32_MAX, int(rng.uniform(-1, 1) * scale)))
        x = max(INT32_MIN, min(INT32_MAX, int(rng.uniform(-1, 1) * scale)))
        if x or y:
            rows.add("ATAN2", [y, x], [int(round(math.atan2(y, x) * 32768))], 16)
    # Beyond +-pi the Q15 functions reduce the angle first.
    for _ in range(60):
        angle = rng.randint(-4 * 102944, 4 * 102944)
        rows.add("SIN_Q15", [angle], [int(round(math.sin(angle / 32768) * 32768))], 48)
        rows.add("COS_Q15", [angle], [int(round(math.cos(angle / 32768) * 32768))], 48)
    # Far out, 2 pi in Q15 (205888) drifts from the real one: compare with the
    # reduced angle.
    for angle in (102944, -102944, 205888 + 51472, -205888 - 51472, 2 ** 31 - 1, -2 ** 31):
        reduced = int(math.fmod(angle, 205888))
        reduced += -205888 if reduced > 102944 else 205888 if reduced < -102944 else 0
        rows.add("SIN_Q15", [angle], [int(round(math.sin(reduced / 32768) * 32768))], 48)
    bound = int(2e-3 * ONE)
    for _ in range(60):
        angle = rng.randint(-1686629713, 1686629713)
        rows.add("SIN_Q30", [angle], [q30(math.sin(angle / 2 ** 29))], bound)
        rows.add("COS_Q30", [angle], [q30(math.cos(angle / 2 ** 29))], bound)
    return rows


def tables(rng):
    return [edges(rng), vectors_and_matrices(rng), trigonometry(rng)]
