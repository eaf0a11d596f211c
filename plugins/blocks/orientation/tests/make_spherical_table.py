"""Model of the spherical-filtering attitude computer, run on the kit.

Run by hand with the kit dump built, then commit the table:

    /usr/bin/python3 make_spherical_table.py build/bin/OrientationKitSamples

Writes SphericalFiltering.table: 300 steps from sample 290 on (the end of
the still start and the beginning of the motion), each with its gyro, acc and
mag inputs and the six outputs after the step. Prints the model's attitude
error RMS (degrees) against the truth's triad frame over 4 s < t < 32 s of the
whole trajectory, the figure the kit test bounds.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../testsupport/python"))
import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

FIRST = 290
STEPS = 300


def rotation(q):
    w, x, y, z = q
    return np.array([
        [w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)],
        [2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)],
        [2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z]])


def product_matrix(p):
    # Row i is e_i (x) p: q M(p) = q (x) p.
    w, x, y, z = p
    return np.array([[w, x, y, z], [-x, w, -z, y], [-y, z, w, -x], [-z, -y, x, w]])


def normalized(v):
    return v / max(np.linalg.norm(v), 1e-9)


def unit(v):
    n2 = v @ v
    return v / np.sqrt(n2) if n2 >= 1e-10 else v


def triad(v, w):
    up = unit(v)
    north = unit(w - (up @ w) * up)
    return np.vstack([north, np.cross(up, north), up])


class Model:
    def __init__(self):
        self.q = np.array([1.0, 0, 0, 0])
        self.gain, self.period = 0.001, 0.01
        self.prev_acc = self.prev_mag = self.prev_gyro = None
        self.earth = None          # 2x3 acc, 2x3 mag
        self.filtered = None       # 2x3 acc, 2x3 mag
        self.sensor = None         # filtered acc, mag in sensor frame
        self.history = None
        self.cutoffs = None
        self.coefficients = np.zeros((2, 3))

    def update(self, g, a, m, dt=-1.0):
        if self.prev_mag is None:
            self.prev_acc, self.prev_mag = a.copy(), m.copy()
        if dt < 0:
            dt = self.period
        if self.prev_gyro is None:
            self.prev_gyro = g.copy()
        omega = (self.prev_gyro + g) / 2.0
        n = max(np.linalg.norm(omega), 1e-9)
        half = n * dt * 0.5
        dq = np.concatenate([[np.cos(half)], omega / n * np.sin(half)])
        self.q = normalized(self.q @ product_matrix(dq))
        self.prev_gyro = g.copy()
        a = np.clip(a, -1.1, 1.1)
        m = np.clip(m, -1.1, 1.1)
        r = rotation(self.q)
        if self.earth is None:
            self.earth = [np.vstack([a, a @ r.T]), np.vstack([m, m @ r.T])]
        self.earth[0][0] = a @ r.T
        self.earth[1][0] = m @ r.T
        self.update_coefficients(g, dt)
        self.prev_acc, self.prev_mag = a, m
        if self.filtered is None:
            self.filtered = [self.earth[0].copy(), self.earth[1].copy()]
        for k in range(2):
            c = self.coefficients[k]
            self.filtered[k][1] = (c[0] * self.earth[k][0] + c[1] * self.earth[k][1]
                                   + c[2] * self.filtered[k][0])
            self.filtered[k][0] = self.filtered[k][1]
            self.earth[k][1] = self.earth[k][0]
        self.sensor = [self.filtered[0][0] @ r, self.filtered[1][0] @ r]
        self.attitude = triad(self.sensor[0], self.sensor[1])

    def update_coefficients(self, g, dt):
        s = [0.0, 0.0]
        if self.sensor is not None:
            d = np.abs(np.concatenate([self.prev_acc - self.sensor[0],
                                       self.prev_mag - self.sensor[1]]))
            if self.history is None:
                self.history = np.tile(d, (5, 1))
            else:
                self.history = np.vstack([d, self.history[:4]])
            e = (self.history[0] - self.history.mean(axis=0)) ** 2
            s = [e[:3].sum(), e[3:].sum()]
        rate = min(max(g @ g - 0.05, 0.1), 5.0)
        alpha = np.array([1.1 - min(max(x, 0.1), 1.0) for x in s])
        fresh = alpha * rate * self.gain
        self.cutoffs = fresh if self.cutoffs is None else 0.7 * self.cutoffs + 0.3 * fresh
        for k in range(2):
            kk = np.tan(self.cutoffs[k] * 0.5 * dt * 100 * np.pi)
            self.coefficients[k] = [kk / (kk + 1), kk / (kk + 1), (1 - kk) / (kk + 1)]

    def outputs(self):
        return [self.attitude, rotation(self.q),
                np.concatenate([self.filtered[0][0], self.earth[0][0]]),
                np.concatenate([self.filtered[1][0], self.earth[1][0]]),
                self.cutoffs, self.history if self.history is not None else np.zeros((5, 6))]


def error_degrees(estimate, truth):
    # The angle of estimate R(truth)^T, both turning sensor to reference.
    c = (np.trace(estimate @ rotation(truth).T) - 1) / 2
    return np.degrees(np.arccos(np.clip(c, -1, 1)))


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    samples = np.array([[float(x) for x in line.split()] for line in text.splitlines()])
    model = Model()
    cases = []
    for i, s in enumerate(samples[FIRST:FIRST + STEPS]):
        model.update(s[1:4], s[4:7], s[7:10])
        cases.append(("SphericalFilteringComputer", "step%d" % i, [s[1:4], s[4:7], s[7:10]],
                      model.outputs()))
    write_table(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                             "SphericalFiltering.table"), "make_spherical_table.py", cases)

    # The truth's triad frame: the attitude of the noise-free up and field.
    up, field = np.array([0, 0, 1.0]), np.array([0.5, 0, -np.sqrt(0.75)])
    frame = triad(up, field)
    model = Model()
    errors = []
    for s in samples:
        model.update(s[1:4], s[4:7], s[7:10])
        if 4 < s[0] < 32:
            # The attitude's rows are the triad's axes in the sensor frame.
            errors.append(error_degrees(frame.T @ model.attitude, s[10:14]))
    print("motion RMS %.4f degrees" % np.sqrt(np.mean(np.square(errors))))


main()
