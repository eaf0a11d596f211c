"""Propagation, triad, correction and gravity tables of the fixed-point
library.

Imported by make_vectors.py. Rotations are made in real quaternion maths and
quantised to Q30; gravity rows are exact (Python integers). The inertial frame
is north-west-up for the triad and east-north-up for the second triad and the
magnetometer correction, whose reference field lies in the y-z plane.
"""
import math

ONE = 1 << 30
INT32_MIN = -0x80000000
INT32_MAX = 0x7FFFFFFF

# Propagation forms, in the order of the check's table.
FORMS = ["APPROX1", "APPROX2", "APPROX3", "APPROX4", "TRIGO", "LOOP"]
# Angle bounds after 1 s at 90 deg/s in 100 steps: first, second order, trigonometric.
RATE_BOUNDS = {"APPROX1": 2e-2, "APPROX2": 2e-2, "APPROX3": 2e-3, "APPROX4": 2e-3,
               "LOOP": 2e-3, "TRIGO": 2e-4}
TRIAD_BOUND = 5e-4
# The largest g whose energy (g^2 >> 30) is still the small-angle threshold 2684353.
SMALL_ANGLE_LIMIT = 53687085


def wrap32(value):
    return ((value + 0x80000000) & 0xFFFFFFFF) - 0x80000000


def q30(value):
    return max(INT32_MIN, min(INT32_MAX, int(round(value * ONE))))


def mul(a, b, shift):
    return wrap32((a * b) >> shift)


def c_int(value):
    return "INT32_MIN" if value == INT32_MIN else str(value)


class OrientationRows:
    def __init__(self, name):
        self.name = name
        self.rows = []

    def add(self, op, inputs, want, tolerance=0, angle=0.0):
        assert len(inputs) <= 16 and len(want) <= 9, (op, inputs, want)
        self.rows.append((op, inputs, want, tolerance, angle))

    def c_text(self):
        lines = ["const FxpOrientationRow %s[] = {" % self.name]
        for op, inputs, want, tolerance, angle in self.rows:
            lines.append("    {FXP_O_%s, {%s}, {%s}, %d, %r}," % (
                op, ", ".join(c_int(v) for v in inputs) or "0",
                ", ".join(c_int(v) for v in want) or "0", tolerance, float(angle)))
        lines.append("};")
        lines.append("const int32_t %sCount = %d;" % (self.name, len(self.rows)))
        return "\n".join(lines)


def hamilton(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return [aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by + ay * bw + az * bx - ax * bz, aw * bz + ax * by - ay * bx + az * bw]


def conjugate(q):
    return [q[0], -q[1], -q[2], -q[3]]


def normalised(v):
    n = math.sqrt(sum(x * x for x in v))
    return [x / n for x in v]


def unit_quaternion(rng):
    return normalised([rng.gauss(0, 1) for _ in range(4)])


def unit_vector(rng):
    return normalised([rng.gauss(0, 1) for _ in range(3)])


def axis_angle(axis, angle):
    s = math.sin(angle / 2)
    return [math.cos(angle / 2)] + [s * a for a in axis]


def inertial_to_body(q, v):
    return hamilton(hamilton(conjugate(q), [0.0] + list(v)), q)[1:]


def quantised(values):
    return [q30(v) for v in values]


def real(values):
    return [v / ONE for v in values]


def sin_q30(angle):
    """The library's Q29-angle sine, for the increments below 0.0625 rad."""
    if -100448547 <= angle <= 100448547:
        return wrap32(angle << 1)
    b = mul(angle, 341782638, 29)
    b = mul(b, 0x40000000 - abs(b), 29)
    b = mul(b, mul(120795955, abs(b), 29) + 416074957, 29)
    return wrap32(b << 1)


def cos_q30(angle):
    return sin_q30(wrap32(843314857 - abs(angle)))


def halved_trigo(angle, halvings):
    """(cos, sin) of a Q29 angle halved and doubled back, as the trigonometric
    form forms them."""
    angle >>= halvings
    c, s = cos_q30(angle), sin_q30(angle)
    for _ in range(halvings):
        c, s = wrap32((c * c - s * s) >> 30), wrap32((c * s) >> 29)
    return c, s


def propagation(rng):
    rows = OrientationRows("fxpPropagationRows")
    # in: form, q; want: q within 4 units (the loop form: untouched)
    for _ in range(3):
        q = quantised(unit_quaternion(rng))
        for form in FORMS:
            rows.add("ZERO_INCREMENT", [FORMS.index(form)] + q, q, 0 if form == "LOOP" else 4)
    # in: form, steps, q, g; want: q0 * exp(steps g), angle bound
    rate = math.pi / 2
    for _ in range(2):
        q0 = unit_quaternion(rng)
        g = quantised([a * rate * 0.01 / 2 for a in unit_vector(rng)])
        half = math.sqrt(sum(x * x for x in real(g)))
        turn = axis_angle([x / half for x in real(g)], 2 * half * 100)
        want = quantised(hamilton(real(quantised(q0)), turn))
        for form in FORMS:
            rows.add("CONSTANT_RATE", [FORMS.index(form), 100] + quantised(q0) + g, want,
                     angle=RATE_BOUNDS[form])
    # The trigonometric form from the identity; in: g; want: q within tolerance.
    # At the small-angle limit dq = (1, g); one unit above, dq = (cos, sin).
    small = normalised([1.0, SMALL_ANGLE_LIMIT / ONE])
    d = (SMALL_ANGLE_LIMIT + 1) >> 1
    trig = normalised([cos_q30(d) / ONE, sin_q30(d) / ONE])
    assert abs(small[1] - trig[1]) * ONE > 100 * 512
    rows.add("TRIGO_STEP", [SMALL_ANGLE_LIMIT, 0, 0], quantised(small) + [0, 0], 8)
    rows.add("TRIGO_STEP", [SMALL_ANGLE_LIMIT + 1, 0, 0], quantised(trig) + [0, 0], 512)
    # |g| = 0.5 is 0x10000000 as a Q29 angle with a unit axis, both exact;
    # halved three times to 0.0625 rad and doubled back. Two or four halvings
    # would land far outside the tolerance.
    doubled = [halved_trigo(ONE // 4, halvings) for halvings in (2, 3, 4)]
    assert min(abs(doubled[1][0] - other[0]) for other in (doubled[0], doubled[2])) > 100 * 8
    rows.add("TRIGO_STEP", [ONE // 2, 0, 0], quantised(normalised(
        [c / ONE for c in doubled[1]])) + [0, 0], 8)
    axis = unit_vector(rng)
    rows.add("TRIGO_STEP", quantised([1.2 * a for a in axis]),
             quantised(axis_angle(axis, 2.4)), int(5e-4 * ONE))
    return rows


def rotation_matrix(q):
    """Rows of the inertial axes' body images: the inertial-to-body matrix
    transposed, which both triads return."""
    return [c for axis in ([1, 0, 0], [0, 1, 0], [0, 0, 1]) for c in inertial_to_body(q, axis)]


def field(variant, dip):
    if variant == 0:
        return [0.5 * math.cos(dip), 0.0, -0.5 * math.sin(dip)]
    return [0.0, 0.5 * math.cos(dip), -0.5 * math.sin(dip)]


def triads(rng):
    rows = OrientationRows("fxpTriadRows")
    # in: variant (0 north-west-up, 1 east-north-up), acceleration, field; want: rows
    for _ in range(6):
        q = unit_quaternion(rng)
        dip = math.radians(rng.uniform(20, 70))
        gravity = rng.uniform(0.6, 1.2)
        for variant in (0, 1):
            acc = quantised([gravity * c for c in inertial_to_body(q, [0, 0, 1])])
            mag = quantised(inertial_to_body(q, field(variant, dip)))
            rows.add("TRIAD", [variant] + acc + mag, quantised(rotation_matrix(q)),
                     angle=TRIAD_BOUND)
    # A field along the acceleration: the row built from A x M (row 1 of the
    # first variant, row 0 of the second) keeps its previous content and the
    # row crossed from it follows.
    previous = [ONE, 0, 0, 0, ONE, 0, 0, 0, ONE]
    acc = [0, 0, ONE]
    rows.add("TRIAD_KEEPS", [0] + acc + [0, 0, ONE // 2] + previous, previous, 4)
    rows.add("TRIAD_KEEPS", [1] + acc + [0, 0, -ONE // 2] + previous, previous, 4)
    return rows


def gravity_exact(q):
    w, x, y, z = q
    return [wrap32(mul(x, z, 29) - mul(y, w, 29)), wrap32(mul(y, z, 29) + mul(x, w, 29)),
            wrap32(mul(w, w, 29) + mul(z, z, 29) - ONE)]


def corrections(rng):
    rows = OrientationRows("fxpCorrectionRows")
    identity = [ONE, 0, 0, 0]
    # in: q; want: gravity, exact (the check also compares R's third column)
    rows.add("GRAVITY", identity, [0, 0, ONE])
    for _ in range(6):
        q = quantised(unit_quaternion(rng))
        rows.add("GRAVITY", q, gravity_exact(q))
    # in: q, acceleration along its gravity; want: q within tolerance, the
    # increment within a unit of zero
    rows.add("ACC_PARALLEL", identity + [0, 0, 12345678], identity, 0)
    for _ in range(3):
        q = quantised(unit_quaternion(rng))
        rows.add("ACC_PARALLEL", q + gravity_exact(q), q, 4)
    # in: q, a tilted acceleration, calls; want: the angle to gravity shrinks
    # at every call down to the bound
    for tilt in (5, 30, 80):
        truth = unit_quaternion(rng)
        q = hamilton(truth, axis_angle(unit_vector(rng), math.radians(tilt)))
        acc = [0.9 * c for c in inertial_to_body(truth, [0, 0, 1])]
        rows.add("ACC_CONVERGES", quantised(q) + quantised(acc) + [50], [], angle=2e-4)
    # in: q, acceleration, field; the check sets the threshold just above and
    # at the smallest magnetometer component
    for _ in range(3):
        truth = unit_quaternion(rng)
        q = hamilton(truth, axis_angle(unit_vector(rng), math.radians(25)))
        acc = inertial_to_body(truth, [0, 0, 1])
        mag = inertial_to_body(truth, field(1, math.radians(60)))
        rows.add("MAG_THRESHOLD", quantised(q) + quantised(acc) + quantised(mag), [])
    # in: q, acceleration, field, calls; want: the true attitude within angle
    for _ in range(3):
        truth = unit_quaternion(rng)
        q = hamilton(truth, axis_angle(unit_vector(rng), math.radians(rng.uniform(10, 40))))
        acc = inertial_to_body(truth, [0, 0, 1])
        mag = inertial_to_body(truth, field(1, math.radians(rng.uniform(20, 70))))
        rows.add("FUSED_CONVERGES", quantised(q) + quantised(acc) + quantised(mag) + [100],
                 quantised(truth), angle=2e-3)
    return rows


def tables(rng):
    return [propagation(rng), triads(rng), corrections(rng)]
