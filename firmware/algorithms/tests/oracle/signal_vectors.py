"""Rate converter, filter, variance, logarithm, exponential and
least-squares tables of the fixed-point library.

Imported by make_vectors.py. The models follow the library's integer
formulas with Python's unbounded integers (bit-exact rows); where a row
depends on the library's approximate division or on a real function, the
want is the real value and the tolerance its bound in units. Sample streams
come from the same 32-bit generator as SignalChecks.c.
"""
import math

import sphere_vectors

ONE = 1 << 30
INT32_MIN = -0x80000000
RATE_SHIFT = 22
GAIN_LIMIT = 0x3999999A
LN2_Q31 = 1488522234
LOG10_2_Q31 = 646456993


def wrap32(value):
    return ((value + 0x80000000) & 0xFFFFFFFF) - 0x80000000


def mul(a, b, shift):
    return wrap32((a * b) >> shift)


def c_int(value):
    return "INT32_MIN" if value == INT32_MIN else str(value)


class Stream:
    """The checks' generator: a 32-bit linear congruence, shifted down."""

    def __init__(self, seed, shift):
        self.state = seed & 0xFFFFFFFF
        self.shift = shift

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return wrap32(self.state) >> self.shift


class SignalRows:
    """Rows of twelve in and sixteen want words; other row types of the same
    layout name their C type and op prefix."""

    row_type = "FxpSignalRow"
    op_prefix = "FXP_S_"

    def __init__(self, name):
        self.name = name
        self.rows = []

    def add(self, op, inputs, want, tolerance=0):
        assert len(inputs) <= 12 and len(want) <= 16, (op, inputs, want)
        self.rows.append((op, inputs, want, tolerance))

    def c_text(self):
        lines = ["const %s %s[] = {" % (self.row_type, self.name)]
        for op, inputs, want, tolerance in self.rows:
            lines.append("    {%s%s, {%s}, {%s}, %d}," % (
                self.op_prefix, op, ", ".join(c_int(wrap32(v)) for v in inputs) or "0",
                ", ".join(c_int(wrap32(v)) for v in want) or "0", tolerance))
        lines.append("};")
        lines.append("const int32_t %sCount = %d;" % (self.name, len(self.rows)))
        return "\n".join(lines)


# Rate converters ------------------------------------------------------------

class Rates:
    def __init__(self):
        self.phase = self.step = self.period = 0

    def set(self, output, inp):
        if output < 1 or output > inp or inp > 511:
            self.step = self.period = 0
            return 0
        self.step, self.period = output << RATE_SHIFT, inp << RATE_SHIFT
        return 1

    def reset(self, output, inp):
        ok = self.set(output, inp)
        self.phase = self.period - self.step if ok else 0
        return ok

    def advance(self):
        p = self.phase + self.step
        if p < self.period:
            self.phase = p
            return None
        self.phase = p - self.period
        return self.phase


def interpolate(sample, previous, remainder, coefficient):
    if remainder == 0:
        return sample
    f = mul(-remainder, coefficient, 30)
    return wrap32(sample + wrap32(mul(wrap32(sample - previous), f, 30) << 8))


def rate_converters():
    rows = SignalRows("fxpRateRows")
    # in: output rate, input rate, 1 for Reset (else SetParams), updates
    # want: returned, step, period, phase, emission bits of the updates
    for output, inp, reset in [(1, 4, 1), (3, 4, 1), (4, 4, 1), (1, 1, 1), (2, 7, 1),
                               (511, 511, 1), (1, 511, 1), (3, 4, 0), (0, 4, 1), (0, 4, 0),
                               (5, 4, 1), (5, 4, 0), (-1, 4, 1), (1, 512, 1)]:
        rates = Rates()
        ok = rates.reset(output, inp) if reset else rates.set(output, inp)
        first = [ok, rates.step, rates.period, rates.phase]
        bits = 0
        for i in range(31):
            if rates.advance() is not None:
                bits |= 1 << i
        rows.add("DECIMATOR", [output, inp, reset, 31], first + [bits])
    # in: output rate, input rate, coefficient (0 keeps the one Reset wrote),
    # seed (0 for the ramp 0x40000 k), shift, updates; want: emission bits, outputs
    for output, inp, coefficient, seed, shift, updates in [
            (1, 4, 0, 0, 0, 20), (3, 4, 0, 0, 0, 12), (2, 3, 0, 0, 0, 15), (3, 5, 0, 7, 4, 15),
            (2, 7, 0x12345678, 11, 2, 28), (4, 4, 0, 5, 1, 10), (5, 9, 0, 0, 0, 27)]:
        for axes, op in [(1, "INTERP_1D"), (3, "INTERP_3D")]:
            rates = Rates()
            rates.reset(output, inp)
            coef = coefficient or (1 << (30 + RATE_SHIFT)) // rates.step
            streams = [Stream(seed + a, shift) for a in range(axes)]
            previous = [0] * axes
            bits = 0
            outputs = []
            for k in range(updates):
                samples = [s.next() if seed else 0x40000 * (k + 1) for s in streams]
                remainder = rates.advance()
                if remainder is not None:
                    bits |= 1 << k
                    values = [interpolate(s, p, remainder, coef)
                              for s, p in zip(samples, previous)]
                    outputs += values
                    if not seed and not coefficient:
                        # The ramp's value at the output instant (1-based time).
                        instant = 1 + (bin(bits).count("1") - 1) * inp / output
                        # The product keeps 8 bits less than the sample.
                        assert abs(values[0] - 0x40000 * instant) <= 256, (output, inp, k)
                previous = samples
            rows.add(op, [output, inp, coefficient, seed, shift, updates],
                     [bits] + outputs[:15])
    return rows


# Adaptive gain and saturation -----------------------------------------------

def adaptive_step(inputs, filtered, variance, q, r, mode):
    """One update with the real quotient p / d; returns gain, P, filtered."""
    p = wrap32(variance + q)
    if p < 0:
        p, p15 = 0x06666666, 3276
    else:
        p15 = p >> 15
    d = wrap32(r + p15)
    if d < 0:
        d = ONE
    k = min(GAIN_LIMIT, max(0, int(p / d * (1 << 15))))
    variance = mul(ONE - k, p, 30)
    out = []
    for x, f in zip(inputs, filtered):
        out.append(wrap32(((ONE - k) * f + k * x) >> 30) if mode else wrap32(f + mul(x, k, 30)))
    return k, variance, out


def adaptive_filter():
    rows = SignalRows("fxpAdaptiveRows")
    # in: P, q, r, mode, n, input[3], filtered[3]; want: filtered[3], gain, P
    # (bounded by the division's 6e-5 relative error; a clamped gain is exact)
    cases = [
        (0x01000000, 0x00100000, 3277, 1, 3, [0x10000000, -0x08000000, 12345], [0, 0, 0]),
        (0x01000000, 0x00100000, 3277, 0, 3, [0x10000000, -0x08000000, 12345], [5, 6, 7]),
        (0x20000000, 0x00100000, 10, 1, 2, [0x20000000, -0x20000000, 0], [0x100, -0x100, 0]),
        (0x7FFF0000, 0x7FFF0000, 100, 1, 3, [0x3000000, 0x1000000, -0x1000000], [0, 0, 0]),
        (-0x10000000, 0x1000, 32768, 1, 1, [0x4000000, 0, 0], [0x1000000, 0, 0]),
        (-0x10000000, 0x1000, 32768, 0, 1, [0x4000000, 0, 0], [0x1000000, 0, 0]),
        (0, 0, 32768, 1, 3, [0x4000000, 1, 2], [3, 4, 5]),
        (0x00010000, 0, 0x7FFFFFFF, 1, 3, [0x4000000, 1, 2], [3, 4, 5]),
        (0x40000000, 0, 0, 0, 0, [1, 2, 3], [4, 5, 6]),
    ]
    for variance, q, r, mode, n, inputs, filtered in cases:
        k, p, out = adaptive_step(inputs[:n], filtered[:n], variance, q, r, mode)
        out += filtered[n:]
        scale = max([abs(v) for v in inputs + filtered + [p, k]])
        tolerance = 0 if k in (0, GAIN_LIMIT) else 2 + int(1.2e-4 * scale)
        rows.add("ADAPTIVE", [variance, q, r, mode, n] + inputs + filtered, out + [k, p],
                 tolerance)
    # in: shift, n, in[4]; want: out[4], flag
    for shift, n, values in [(1, 1, [0x30000000]), (1, 4, [0x1FFFFFFF, 0x20000000, 0x20000001, 5]),
                             (1, 4, [-0x20000000, -0x20000001, INT32_MIN, 0x7FFFFFFF]),
                             (0, 3, [0x40000000, -0x40000000, 0x40000001]), (4, 2, [0x4000000, -7]),
                             (0, 0, [0x50000000]), (30, 3, [1, -1, 0]), (30, 2, [2, 0])]:
        out = []
        flag = 0
        limit = ONE >> shift
        for i, x in enumerate(values):
            if i >= n:
                out.append(0)
            elif x > limit:
                out.append(ONE)
                flag = 1
            elif -x > limit:
                out.append(-ONE)
                flag = 1
            else:
                out.append(wrap32(x << shift))
        rows.add("SATURATE", [shift, n] + values, out + [0] * (4 - len(out)) + [flag])
    return rows


# Variance trackers ------------------------------------------------------------

def recursive_variance(xs, mean, variance, alpha):
    for i in reversed(range(len(xs))):
        d = wrap32(xs[i] - mean[i])
        inc = mul(d, alpha, 30)
        mean[i] = wrap32(mean[i] + inc)
        variance = wrap32(variance + mul(d, inc, 30))
    v = ((ONE - alpha) * variance) >> 30
    return max(wrap32(v), 0) if v >= 0 else 0


def variance_vector_q16(xs, mean, variance, alpha):
    for i in range(len(xs)):
        d = wrap32(xs[i] - mean[i])
        inc = mul(d, alpha, 16)
        mean[i] = wrap32(mean[i] + inc)
        v = wrap32(variance[i] + mul(d, inc, 16))
        scaled = (v * wrap32(65656 - alpha)) >> 16
        variance[i] = 0 if scaled < 0 else wrap32(scaled)


def variance_quick(xs, mean, variance, alpha):
    square = 0
    for i in reversed(range(len(xs))):
        d = wrap32(xs[i] - mean[i])
        inc = mul(d, alpha, 30)
        mean[i] = wrap32(mean[i] + inc)
        square = mul(d, d, 30)
        variance = square if square > variance else wrap32(variance + mul(d, inc, 30))
        if xs[i] > ONE:
            variance = ONE
    v = ((ONE - alpha) * wrap32(square + variance)) >> 30
    return ONE if v < 0 else wrap32(v)


def variance3(xs, mean, variance, alpha):
    for i in range(3):
        d = wrap32(xs[i] - mean[i])
        inc = mul(alpha, d, 30)
        mean[i] = wrap32(mean[i] + inc)
        variance[i] = mul(wrap32(ONE - alpha), wrap32(variance[i] + mul(d, inc, 30)), 30)


def variances():
    rows = SignalRows("fxpVarianceRows")
    # in: kind, alpha, n, seed, shift, samples, offset; want: mean[3], variance[3]
    # kinds: 0 scalar, 1 quick, 2 vector Q16, 3 three-axis Q30
    for kind, alpha, n, seed, shift, count, offset in [
            (0, 0x01000000, 3, 1, 4, 50, 0), (0, 0x40000000, 2, 2, 2, 5, 0x1000000),
            (0, 0x00400000, 1, 3, 8, 200, 0), (0, 0, 3, 9, 1, 3, 0),
            (1, 0x01000000, 3, 4, 4, 50, 0), (1, 0x02000000, 2, 5, 1, 20, 0x20000000),
            (1, 0x00100000, 0, 6, 4, 3, 0), (1, 0x08000000, 3, 13, 12, 40, 0),
            (2, 0x00000800, 3, 7, 12, 100, 0), (2, 0x00010000, 2, 8, 8, 10, 0),
            (2, 0x00000080, 1, 10, 16, 300, 1 << 14),
            (3, 0x01000000, 3, 11, 4, 100, 0), (3, 0x00080000, 3, 12, 2, 400, -0x100000)]:
        streams = [Stream(seed + a, shift) for a in range(3)]
        mean = [0, 0, 0]
        vector = [0, 0, 0]
        scalar = 0
        for _ in range(count):
            xs = [wrap32(s.next() + offset) for s in streams]
            if kind == 0:
                scalar = recursive_variance(xs[:n], mean, scalar, alpha)
            elif kind == 1:
                scalar = variance_quick(xs[:n], mean, scalar, alpha)
            elif kind == 2:
                variance_vector_q16(xs[:n], mean, vector, alpha)
            else:
                variance3(xs, mean, vector, alpha)
        want = mean + ([scalar, 0, 0] if kind < 2 else vector)
        rows.add("VARIANCE", [kind, alpha, n, seed, shift, count, offset], want)
    # The three-axis tracker against real arithmetic over 2000 samples.
    # Samples near 2^28 keep the truncation bias (about one unit per 1/alpha
    # samples) well inside the bound.
    for alpha, seed, shift in [(0x01000000, 21, 3), (0x00400000, 22, 3)]:
        streams = [Stream(seed + a, shift) for a in range(3)]
        a = alpha / ONE
        mean = [0.0] * 3
        var = [0.0] * 3
        for _ in range(2000):
            for i, s in enumerate(streams):
                d = s.next() / ONE - mean[i]
                mean[i] += a * d
                var[i] = (1 - a) * (var[i] + a * d * d)
        want = [round(m * ONE) for m in mean] + [round(v * ONE) for v in var]
        tolerance = int(1e-4 * min(abs(w) for w in want[3:]))
        rows.add("VARIANCE3_REAL", [3, alpha, 3, seed, shift, 2000, 0], want, tolerance)
    return rows


# Logarithms and the exponential --------------------------------------------

def log2_fixed(x, n):
    one = 1 << n
    y, result = x, 0
    while y < one:
        y, result = y * 2, result - one
    while y >= 2 * one:
        y, result = y >> 1, result + one
    b = 1 << (n - 1)
    for _ in range(n):
        y = (y * y) >> n
        if y >= 2 * one:
            y >>= 1
            result += b
        b >>= 1
    return wrap32(result)


def logarithms():
    rows = SignalRows("fxpLogRows")
    # in: function (0 log2, 1 ln, 2 log10), x, n; want: the result
    fixed = {(0, 15): -2177058, (0, 20): 0xFBD8FBA7, (1, 15): -1509022, (1, 20): 0xFD1F2C3B,
             (2, 15): -655360, (2, 20): 0xFEC00000}
    scale = [None, LN2_Q31, LOG10_2_Q31]
    for which in range(3):
        for n in (15, 20):
            rows.add("LOG", [which, 0, n], [fixed[which, n]])
        for n, base in [(10, -1), (24, -1), (15, 1), (20, 1), (10, 1)]:
            x = 0 if base < 0 else -5
            value = base << n
            rows.add("LOG", [which, x, n], [value if which == 0 else (value * scale[which]) >> 31])
    for n in (15, 20):
        # Exact powers of two, and the real logarithms within 4 units.
        for j in range(-n, 31 - n):
            exact = j << n
            for which in range(3):
                want = exact if which == 0 else (exact * scale[which]) >> 31
                rows.add("LOG", [which, 1 << (n + j), n], [want])
        for x in [3, 5, 1000, (1 << n) - 1, (1 << n) + 1, 3 << (n - 1), 0x7FFFFFFF, 123456789,
                  1 << (n - 3), 77 << n]:
            for which, f in enumerate([math.log2, math.log, math.log10]):
                rows.add("LOG", [which, x, n], [round(f(x / (1 << n)) * (1 << n))], 4)
    return rows


def exponential():
    rows = SignalRows("fxpExpRows")
    # in: x (Q15); want: e^x in Q15
    for x, want in [(400000, ONE), (-400000, 0), (0x50001, ONE), (-327681, 0)]:
        rows.add("EXP", [x], [want])
    rows.add("EXP", [0], [32768], 1)
    for tenth in range(-50, 51):
        x = round(tenth / 10 * 32768)
        want = math.exp(x / 32768) * 32768
        rows.add("EXP", [x], [round(want)], max(1, int(0.005 * want)))
    return rows


def tables(rng):
    rls, points = sphere_vectors.least_squares_rows(rng)
    return [rate_converters(), adaptive_filter(), variances(), logarithms(), exponential(),
            rls], sphere_vectors.points_text(points)
