"""The sphere-fit table of the least-squares cores.

Imported by signal_vectors.py: seeded noisy points on a sphere, their
least-squares fit in real arithmetic, and the rows that hold each core's fit
to it.
"""
import math

import signal_vectors

ONE = 1 << 30

SPHERE_POINTS = 240
SPHERE_RADIUS = 0.5
SPHERE_OFFSET = (0.2, -0.1, 0.15)


def sphere_points(rng):
    points = []
    for _ in range(SPHERE_POINTS):
        u = [rng.gauss(0, 1) for _ in range(3)]
        length = math.sqrt(sum(c * c for c in u))
        points.append([round((o + SPHERE_RADIUS * c / length + rng.gauss(0, 0.01 * SPHERE_RADIUS))
                             * 32768) for o, c in zip(SPHERE_OFFSET, u)])
    return points


def solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(n):
        pivot = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[pivot] = m[pivot], m[c]
        for r in range(c + 1, n):
            f = m[r][c] / m[c][c]
            m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (m[r][n] - sum(m[r][k] * x[k] for k in range(r + 1, n))) / m[r][r]
    return x


def least_squares(points):
    """theta = (R^2 - |b|^2, b) from |p|^2 / 2 = theta0 / 2 + p.b (regressor
    (0.5, p), which keeps the Q30 factor's sums below 2)."""
    ata = [[0.0] * 4 for _ in range(4)]
    aty = [0.0] * 4
    for p in points:
        v = [c / 32768 for c in p]
        h = [0.5] + v
        y = sum(c * c for c in v) / 2
        for i in range(4):
            aty[i] += h[i] * y
            for j in range(4):
                ata[i][j] += h[i] * h[j]
    return solve(ata, aty)


def least_squares_rows(rng):
    points = sphere_points(rng)
    theta = least_squares(points)
    rows = signal_vectors.SignalRows("fxpRlsRows")
    # in: form (0 Bierman, 1 Carlson Q15, 2 Carlson Q30), q, r, initial
    # diagonal (D, or S in the form's format), points; want: theta, within 2 %
    # of the radius for the offset and the matching bound on theta0
    for form, bits, diagonal in [(0, 15, 1.0), (1, 15, 1.0), (2, 30, 0.5)]:
        one = 1 << bits
        want = [round(t * one) for t in theta]
        tolerance = round(0.02 * SPHERE_RADIUS * one)
        rows.add("RLS", [form, 0, round(0.01 * one), round(diagonal * one), SPHERE_POINTS], want,
                 tolerance)
    # The Carlson forms less the Bierman fit (in: 3 or 4, then each fit's five
    # words as above), within the same bound in Q15.
    bierman = [0, 0, 328, 32768, SPHERE_POINTS]
    rows.add("RLS", [3] + bierman + [1, 0, 328, 32768, SPHERE_POINTS], [0] * 4, 328)
    rows.add("RLS", [4] + bierman + [2, 0, round(0.01 * ONE), ONE // 2, SPHERE_POINTS], [0] * 4,
             328)
    # h = 0: theta unchanged, |y| returned; in: theta[4], y
    for y in (-12345, 777, 0):
        rows.add("RLS_ZERO_REGRESSOR", [1000, -2000, 3000, -4000, y], [1000, -2000, 3000, -4000, abs(y)])
    return rows, points


def points_text(points, name="fxpSpherePoints"):
    """A C table of three-word points and its count."""
    lines = ["const int32_t %s[][3] = {" % name]
    lines += ["    {%d, %d, %d}," % tuple(p) for p in points]
    lines.append("};")
    lines.append("const int32_t %sCount = %d;" % (name, len(points)))
    return "\n".join(lines)
