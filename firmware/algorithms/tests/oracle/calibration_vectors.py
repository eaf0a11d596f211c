"""Offset and gyroscope bias calibration tables of the fixed-point library.

Imported by make_vectors.py: a magnetometer stream on a sphere under slow
random turns (Q16 uT) with its least-squares sphere fit, the accelerometer's
rest directions, gyroscope windows with their fourth cumulants, and the rows
that name what each check runs.
"""
import math

import signal_vectors
import sphere_vectors

ONE = 1 << 30
Q16 = 1 << 16

# The magnetometer stream: 25 Hz for 100 s, 48 uT with an offset of
# (20, -15, 35) uT and 0.3 uT of noise.
MAG_PERIOD_US = 40000
MAG_SAMPLES = 2500
MAG_FIELD = 48.0
MAG_OFFSET = (20.0, -15.0, 35.0)
MAG_NOISE = 0.3
# Gyroscope scale: 2^30 for 2000 dps.
DPS = ONE / 2000


class CalibrationRows(signal_vectors.SignalRows):
    row_type = "FxpCalibrationRow"
    op_prefix = "FXP_C_"


def normalised(v):
    n = math.sqrt(sum(x * x for x in v))
    return [x / n for x in v]


def rotate(v, axis, angle):
    """Rodrigues: v turned by angle about the unit axis."""
    c, s = math.cos(angle), math.sin(angle)
    d = sum(a * b for a, b in zip(axis, v))
    cross = [axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
             axis[0] * v[1] - axis[1] * v[0]]
    return [x * c + k * s + a * d * (1 - c) for x, k, a in zip(v, cross, axis)]


def mag_stream(rng):
    """The field direction in the body frame wanders: the turn axis drifts
    slowly and the rate stays near 40 deg/s."""
    direction = normalised([rng.gauss(0, 1) for _ in range(3)])
    axis = normalised([rng.gauss(0, 1) for _ in range(3)])
    dt = MAG_PERIOD_US / 1e6
    samples = []
    for _ in range(MAG_SAMPLES):
        axis = normalised([a + rng.gauss(0, 0.05) for a in axis])
        direction = normalised(rotate(direction, axis, math.radians(40) * dt))
        samples.append([round((o + MAG_FIELD * d + rng.gauss(0, MAG_NOISE)) * Q16)
                        for o, d in zip(MAG_OFFSET, direction)])
    return samples


def sphere_fit(points):
    """Centre of the least-squares sphere: |p|^2 = 2 p.b + c."""
    ata = [[0.0] * 4 for _ in range(4)]
    aty = [0.0] * 4
    for p in points:
        h = [2 * x for x in p] + [1.0]
        y = sum(x * x for x in p)
        for i in range(4):
            aty[i] += h[i] * y
            for j in range(4):
                ata[i][j] += h[i] * h[j]
    return sphere_vectors.solve(ata, aty)[:3]


def rest_directions():
    """Fourteen rest attitudes: the faces and corners of a cube."""
    faces = [[s if k == a else 0 for k in range(3)] for a in range(3) for s in (1, -1)]
    corners = [[x, y, z] for x in (1, -1) for y in (1, -1) for z in (1, -1)]
    return [[round(c * ONE) for c in normalised(v)] for v in faces + corners]


def cumulant(d, n):
    """N^4 times the window's fourth sample cumulant (m4 - 3 m2^2), >> 31, in
    real arithmetic."""
    big_n = 1 << n
    mean = sum(d) / big_n
    m2 = sum((x - mean) ** 2 for x in d) / big_n
    m4 = sum((x - mean) ** 4 for x in d) / big_n
    return big_n ** 4 * (m4 - 3 * m2 * m2) / 2 ** 31


def gyro_rows(rng):
    rows = CalibrationRows("fxpGyroRows")
    # in: x, y, z (multiples of 1024 come back exactly), samples; want:
    # bias, accuracy, status after the samples
    for sample in ([1024 * 37, -1024 * 5, 0], [0x1234567, -0x345678, 99]):
        want = [(v >> 10) << 10 for v in sample]
        rows.add("GYRO_CONSTANT", sample + [64], want + [3, 2])
        rows.add("GYRO_CONSTANT", sample + [63], [0, 0, 0, 0, 1])
    # A mean at the largest plausible bias (21474836) is never published.
    rows.add("GYRO_CONSTANT", [21474836 + 1024, 0, 0, 64], [0, 0, 0, 0, 0])
    rows.add("GYRO_CONSTANT", [0, 0, -21474836 - 1024, 64], [0, 0, 0, 0, 0])
    below = 21474836 - 1024
    rows.add("GYRO_CONSTANT", [below, 0, 0, 64], [(below >> 10) << 10, 0, 0, 3, 2])
    # in: axis, jump (on samples >> 10) at sample 30; want: status, bias x
    for axis in range(3):
        rows.add("GYRO_JUMP", [axis, 320], [0, 0])
        rows.add("GYRO_JUMP", [axis, 319], [1, 0])
        rows.add("GYRO_JUMP", [axis, -320], [0, 0])
    # in: temperature change after the bias; want: accuracy, status
    for change, accuracy, status in [(0xA0000, 3, 2), (-0xA0000, 3, 2), (0xA0001, 2, 0),
                                     (-0xA0001, 2, 0)]:
        rows.add("GYRO_TEMPERATURE", [change], [accuracy, status])
    # in: period; want: word 1 (7 is the starting value)
    for period, skip in [(1000, 7), (10000, 0), (5000, 1), (2500, 3), (0, 7), (-5, 7)]:
        rows.add("GYRO_SAMPLING", [period], [skip])
    # in: window, log2 N; want: the moment within 1e-3 of it
    for window in range(4):
        d = gyro_windows[window]
        want = cumulant(d, 6)
        rows.add("GYRO_CUMULANT", [window, 6], [round(want)],
                 max(1, int(math.ceil(1e-3 * abs(want)))))
    # in: period (us), calibrated rate x, updates; want: integration scale,
    # increment x, then the quaternion within the tolerance
    for period, rate, updates in [(10000, 1 << 22, 100), (2500, -(1 << 24), 40)]:
        scale = ((period * 1560460961) >> 30) + 16 * period
        increment = (scale * rate) >> 30
        half = updates * increment / ONE
        rows.add("GYR_INTERFACE", [period, rate, updates],
                 [scale, increment, round(math.cos(half) * ONE), round(math.sin(half) * ONE), 0, 0],
                 64)
    # in: bias and noise (units), samples, seed; want: bias within 0.02 dps
    bias = round(0.5 * DPS)
    rows.add("GYRO_STILL", [bias, -bias, 2 * bias, round(0.05 * DPS), 2000, 27107],
             [bias, -bias, 2 * bias, 3], round(0.02 * DPS))
    return rows


gyro_windows = []


def make_gyro_windows(rng):
    """Two Gaussian and two uniform windows of d values, 64 each, spread
    enough that their moments are large beside a unit."""
    windows = []
    for kind in ("gauss", "gauss", "uniform", "uniform"):
        if kind == "gauss":
            windows.append([round(rng.gauss(0, 30)) for _ in range(64)])
        else:
            windows.append([rng.randint(-50, 50) for _ in range(64)])
    return windows


def offset_rows(stream):
    rows = CalibrationRows("fxpOffsetRows")
    # in: the word spoilt in an otherwise valid custom set and its value;
    # want: the return code
    for word, value, code in [(0, -1, 32), (3, -1, 32), (4, -1, 32), (14, -5, 32), (25, -1, 32),
                              (5, 0x40000001, 32), (5, -1, 32), (24, 10001, 32),
                              (25, 5001, 32), (22, 256001, 32), (8, 29999, 32),
                              (2, -7, 0), (0, 0, 0), (5, 0x40000000, 0), (24, 10000, 0)]:
        rows.add("CUSTOM_PARAM", [word, value], [code])
    rows.add("FIELD_NORM_BEFORE", [], [32])
    # in: samples, swing (2^25 per g); want: no state word but the means,
    # variances and timers changed
    rows.add("HIGH_VARIANCE", [200, 1 << 25], [0])
    # in: the stream; want: accuracy 3 reached through 1 and 2, the offset
    # within 1 uT of the sphere fit
    fit = sphere_fit([[c / Q16 for c in p] for p in stream])
    rows.add("MAG_SPHERE", [len(stream)], [round(c * Q16) for c in fit] + [3], Q16)
    # in: radius (Q15 g), offset x, y, z (2^25 per g); want: accuracy reached
    # (the bounds are 0.95 and 1.05 g)
    for radius, accuracy in [(32768, 3), (34734, 0), (30802, 0)]:
        rows.add("ACC_REST", [radius, 3 << 20, -(2 << 20), 1 << 20], [accuracy])
    # in: change of the reference (tolerance 4000); want: accuracy after it
    for change, accuracy in [(4000, 3), (4001, 2), (8000, 2), (8001, 1), (16000, 1),
                             (16001, 0), (-16001, 0)]:
        rows.add("REFERENCE_CHANGE", [change], [accuracy])
    # in: samples; want: offset within 1 uT of the truth, accuracy 3, and 1
    # when the run with orientation input reached accuracy 3 first
    rows.add("MAG_TURNING", [1500], [round(c * Q16) for c in MAG_OFFSET] + [3, 1], Q16)
    # in: model, largest rate, factor; want: the fit cleared (D0), restart
    # request, rotation hold
    rows.add("FAST_TURN", [0, 819201, 1 << 17], [500000, 1, 0x10000 - 4])
    rows.add("FAST_TURN", [0, 819200, 1 << 17], [1000, 0, 0])
    rows.add("FAST_TURN", [1, 819201, 1 << 17], [1000, 0, 0])
    # in: the jump of the sample (Q16 uT) after a second still; want: status, accuracy
    rows.add("FAR_SAMPLE", [201 * Q16], [16, 0])
    rows.add("FAR_SAMPLE", [190 * Q16], [4, 2])
    return rows


def windows_text():
    lines = ["const int32_t fxpGyroWindows[][64] = {"]
    lines += ["    {%s}," % ", ".join(str(v) for v in w) for w in gyro_windows]
    lines.append("};")
    return "\n".join(lines)


def tables(rng):
    """The row tables, then the text of the data arrays."""
    gyro_windows[:] = make_gyro_windows(rng)
    stream = mag_stream(rng)
    return [gyro_rows(rng), offset_rows(stream)], "\n\n".join(
        [sphere_vectors.points_text(stream, "fxpMagSphereStream"),
         sphere_vectors.points_text(rest_directions(), "fxpRestDirections"), windows_text()])
