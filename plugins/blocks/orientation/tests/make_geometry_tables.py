#!/usr/bin/python3
"""Writes the reference table of the geometric computers' tests.

Run by hand; the table is committed, so the tests need no Python. A case's
type names what it checks:

- AngleDGComputer <n>: acc, mag, free-angle flags (1 = fit), weights
  (acc, mag) or none for the defaults -> the fitted rotation matrix. The
  model repeats the damped descent step by step with its analytic Jacobian.
- tryInvertMatrix <n>: a regular 3x3 matrix -> numpy's inverse.
- flipNormFilter <n>: the inputs x one per row -> per step (result, s0, s1).
- flipDetectionUpdate <n>: triads one per row, fed after a reset -> per
  sample (result, newest norm-filter state s0, static count, moving counter,
  low-passed y and z).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(206)
ACC_REF = np.array([0.0, 0.0, 1.0])
MAG_REF = np.array([0.5, 0.0, 0.866])


def rz(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1.0]])


def ry(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[c, 0, s], [0, 1.0, 0], [-s, 0, c]])


def rx(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[1.0, 0, 0], [0, c, -s], [0, s, c]])


def drz(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[-s, -c, 0], [c, -s, 0], [0, 0, 0.0]])


def dry(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[-s, 0, c], [0, 0.0, 0], [-c, 0, -s]])


def drx(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[0.0, 0, 0], [0, -s, -c], [0, c, -s]])


def angle_dg(acc, mag, mask, weights):
    y = np.concatenate([acc, mag])
    theta = np.zeros(3)
    previous = theta.copy()
    step, last, decrease, accepted = 1.1, 100.0, 1.0, 0
    while accepted < 200:
        if not decrease > 1e-8:
            break
        z, yy, x = rz(theta[0]), ry(theta[1]), rx(theta[2])
        rt = (z @ yy @ x).T
        derivatives = [(drz(theta[0]) @ yy @ x).T, (z @ dry(theta[1]) @ x).T,
                       (z @ yy @ drx(theta[2])).T]
        f = np.concatenate([rt @ ACC_REF, rt @ MAG_REF])
        jac = np.column_stack([np.concatenate([d @ ACC_REF, d @ MAG_REF]) for d in derivatives])
        e = weights * (f - y)
        err = float(e @ e)
        decrease = last - err
        last = err
        if decrease >= 0:
            previous = theta.copy()
            theta = theta - step * (jac.T @ e)
            for i in range(3):
                theta[i] = np.fmod(theta[i], 2 * np.pi) if mask[i] == 999.0 else mask[i]
            accepted += 1
        else:
            theta = previous.copy()
            step *= 0.9
            decrease = 1.0
    return rz(theta[0]) @ ry(theta[1]) @ rx(theta[2])


def angle_dg_cases():
    table = []
    flag_sets = [(1, 1, 1)] * 6 + [(1, 0, 0), (0, 1, 1), (1, 1, 0), (0, 0, 0)]
    for n, flags in enumerate(flag_sets):
        yaw, pitch, roll = RNG.uniform(-np.pi, np.pi), RNG.uniform(-1.0, 1.0), \
            RNG.uniform(-np.pi, np.pi)
        r = rz(yaw) @ ry(pitch) @ rx(roll)
        acc = r.T @ ACC_REF + RNG.normal(scale=0.05, size=3)
        mag = r.T @ MAG_REF + RNG.normal(scale=0.05, size=3)
        acc /= np.linalg.norm(acc)
        mag /= np.linalg.norm(mag)
        weights = None if n % 2 == 0 else np.array([RNG.uniform(0.1, 1.0), RNG.uniform(0.1, 1.0)])
        w6 = np.ones(6) if weights is None else np.repeat(weights, 3)
        mask = np.array([999.0 if f else 0.0 for f in flags])
        table.append(("AngleDGComputer", str(n), [acc, mag, np.array(flags), weights],
                      [angle_dg(acc, mag, mask, w6)]))
    return table


def invert_cases():
    table = []
    for n in range(3):
        a = RNG.normal(size=(3, 3))
        table.append(("tryInvertMatrix", str(n), [a], [np.linalg.inv(a)]))
    return table


def int8(v):
    return ((int(v) + 128) & 0xFF) - 128


def int16(v):
    return ((int(v) + 32768) & 0xFFFF) - 32768


class Flip:
    def __init__(self):
        self.needs_init, self.face_up, self.y_up = True, False, False
        self.z_up_y_up = self.z_up_y_down = False
        self.s0 = self.s1 = 0
        self.history = self.index = self.count = 0
        self.ly = self.lz = 0
        self.moving = 0

    def norm_filter(self, x):
        w = int16((((x >> 1) * 29595) >> 18) - ((self.s1 * 1845) >> 12)
                  + ((self.s0 * 20065) >> 14))
        y = int16(((((w >> 1) + self.s0) >> 1) + (self.s1 >> 2)))
        self.s1, self.s0 = self.s0, w
        return (2 * y) & 0xFFFF if y > 0 else 0

    @staticmethod
    def low_pass(state, sample):
        nxt = int8(((state * 2087) >> 12) + ((sample * 2009) >> 12))
        return nxt, int8((state >> 1) + (nxt >> 1))

    def update(self, t):
        x8, y8, z8 = [max(-128, min(127, int(v))) for v in t]
        if self.needs_init:
            self.face_up = z8 > 0
            self.y_up = y8 > 0
            self.z_up_y_up = self.z_up_y_down = z8 > 0
            self.needs_init = False
        v = self.norm_filter((x8 * x8 + y8 * y8 + z8 * z8) & 0xFFFF)
        flag = 1 if 1659 <= v <= 2478 else 0
        self.count += flag
        if self.history & (1 << self.index):
            self.count -= 1
        self.history = (self.history & ~(1 << self.index)) | (flag << self.index)
        self.index = (self.index + 1) % 4
        self.ly, my = self.low_pass(self.ly, y8)
        self.lz, mz = self.low_pass(self.lz, z8)
        if self.count >= 3:
            self.moving = 0
            sy = int16(my * my if my >= 0 else -my * my)
            sz = int16(mz * mz if mz >= 0 else -mz * mz)

            def hyst(state, value, rise, fall):
                if state:
                    return not value <= int16(fall)
                return value >= int16(rise)

            self.y_up = hyst(self.y_up, sy, (15 * v) >> 6, -((15 * v) >> 6))
            if self.y_up:
                self.z_up_y_up = hyst(self.z_up_y_up, sz, v >> 1, -((13 * v) >> 4))
                self.face_up = self.z_up_y_up
            else:
                self.z_up_y_down = hyst(self.z_up_y_down, sz, -((15 * v) >> 6),
                                        -((19 * v) >> 4))
                self.face_up = self.z_up_y_down
        else:
            if mz >= 21:
                self.moving = 1 if self.moving < 0 else min(self.moving + 1, 127)
            elif mz <= -21:
                self.moving = -1 if self.moving > 0 else max(self.moving - 1, -128)
            if self.moving >= 12:
                self.face_up = True
            elif self.moving <= -12:
                self.face_up = False
        return not self.face_up


def flip_cases():
    up, down = [0, 0, 64], [0, 0, -64]
    sequences = {
        "up": [up] * 30,
        "down": [down] * 30,
        "staticTurn": [up] * 20 + [down] * 30,
        "movingTurn": [up] * 20 + [[0, 0, -100]] * 30,
        "saturated": [[300, -300, 300]] * 10 + [[127, -128, 127]] * 10,
    }
    for n in range(4):
        steps = RNG.integers(-200, 201, size=(80, 3))
        # Runs near 1 g so that the static mode is reached as well.
        g = RNG.normal(size=3)
        steps[40:] = np.round(64 * g / np.linalg.norm(g)
                              + RNG.integers(-3, 4, size=(40, 3)))
        sequences["random%d" % n] = steps.tolist()
    table = []
    for name, seq in sequences.items():
        flip = Flip()
        rows = []
        for t in seq:
            result = flip.update(t)
            rows.append([1 if result else 0, flip.s0, flip.count, flip.moving, flip.ly, flip.lz])
        table.append(("flipDetectionUpdate", name, [np.array(seq, dtype=float)],
                      [np.array(rows, dtype=float)]))
    for n in range(2):
        xs = RNG.integers(0, 49153, size=40)
        flip = Flip()
        rows = [[flip.norm_filter(int(x)), flip.s0, flip.s1] for x in xs]
        table.append(("flipNormFilter", str(n), [np.array(xs, dtype=float).reshape(-1, 1)],
                      [np.array(rows, dtype=float)]))
    return table


if __name__ == "__main__":
    write_table(os.path.join(HERE, "GeometricComputers.table"), "make_geometry_tables.py",
                angle_dg_cases() + invert_cases() + flip_cases())
