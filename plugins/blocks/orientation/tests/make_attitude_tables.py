#!/usr/bin/python3
"""Writes the reference table of the rotation toolkit's tests.

Run by hand; the table is committed, so the tests need no Python. Every
expected value comes from scipy's rotations (scalar last there). A case's
type names the function it checks:

- eulerToRotationMatrix <sequence>-<flag>-<n>: angles (z, y, x) -> matrix.
  The product named "ABC" is R_A R_B R_C, an intrinsic rotation for scipy.
- axisAngleToRotationMatrix <n>: (angle, unit axis) -> matrix.
- rotationMatrixToQuaternion <branch>: matrix -> (w, x, y, z), with the
  sign the function gives: w > 0 when the trace is positive, otherwise the
  component of the largest diagonal axis, the lower one on a tie.
- QuaternionWindowFilter <n>: coefficients, then the input quaternions one
  per row -> the filtered quaternions of the passes once the window is full,
  up to sign.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from scipy.spatial.transform import Rotation  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(207)

# Per sequence number: the product in sequence order, and reversed.
SEQUENCES = ["XYZ", "XZY", "ZYX", "YXZ", "ZXY", "YZX"]
ANGLE_OF_AXIS = {"Z": 0, "Y": 1, "X": 2}


def euler_cases():
    table = []
    for sequence, named in enumerate(SEQUENCES):
        for flag in (True, False):
            axes = named if flag else named[::-1]
            for n in range(2):
                angles = RNG.uniform(-np.pi, np.pi, size=3)
                m = Rotation.from_euler(axes, [angles[ANGLE_OF_AXIS[a]] for a in axes])
                name = "%d-%s-%d" % (sequence, "true" if flag else "false", n)
                table.append(("eulerToRotationMatrix", name, [angles], [m.as_matrix()]))
    return table


def axis_angle_cases():
    table = []
    for n in range(4):
        axis = RNG.normal(size=3)
        axis /= np.linalg.norm(axis)
        angle = RNG.uniform(-2 * np.pi, 2 * np.pi)
        table.append(("axisAngleToRotationMatrix", str(n), [np.concatenate([[angle], axis])],
                      [Rotation.from_rotvec(angle * axis).as_matrix()]))
    return table


def quaternion_of(m):
    x, y, z, w = Rotation.from_matrix(m).as_quat()
    return np.array([w, x, y, z])


def signed(q, component):
    return q if q[component] > 0 else -q


def matrix_to_quaternion_cases():
    table = []

    def add(name, m, component):
        m = np.asarray(m, dtype=float)
        table.append(("rotationMatrixToQuaternion", name, [m],
                      [signed(quaternion_of(m), component)]))

    m = Rotation.from_rotvec([0.3, -0.5, 0.4]).as_matrix()
    assert np.trace(m) > 0
    add("trace", m, 0)
    # Turns of 2.8 rad: trace below 0, the axis's own diagonal element largest.
    for i, axis in enumerate(([1, 0.2, -0.3], [0.3, 1, 0.2], [-0.2, 0.3, 1])):
        axis = np.array(axis) / np.linalg.norm(axis)
        m = Rotation.from_rotvec(2.8 * axis).as_matrix()
        assert np.trace(m) <= 0 and np.argmax(np.diag(m)) == i
        add("axis%d" % i, m, 1 + i)
    add("halfTurnX", np.diag([1, -1, -1]), 1)
    # Half turns about (1, -1, 0) and (0, 1, -1): two equal largest diagonal
    # elements, and the two components have opposite signs.
    add("tie01", [[0, -1, 0], [-1, 0, 0], [0, 0, -1]], 1)
    add("tie12", [[-1, 0, 0], [0, 0, -1], [0, -1, 0]], 2)
    return table


def window_filter(coefficients, quaternions):
    """a_N + sum_j c_j (a_j - a_h) in rotation vectors of the steps."""
    n = len(coefficients)
    h = n // 2
    rotations = [Rotation.from_quat(np.roll(q, -1)) for q in quaternions]
    out = []
    for end in range(n - 1, len(rotations)):
        window = rotations[end - n + 1:end + 1]
        total = np.zeros(3)
        for k in range(n - 1):
            step = (window[k].inv() * window[k + 1]).as_rotvec()
            weight = (-sum(coefficients[:k + 1]) if k < h else sum(coefficients[k + 1:]))
            total += weight * step
        x, y, z, w = (window[-1] * Rotation.from_rotvec(total)).as_quat()
        out.append([w, x, y, z])
    return np.array(out)


def window_filter_cases():
    table = []
    for n, coefficients in enumerate(([0.25, 0.5, 0.25], [0.1, 0.2, 0.4, 0.2, 0.1],
                                      [0.5, -0.3, 0.6, 0.1, 0.3, -0.2, 0.4])):
        # A random walk of small steps about changing axes.
        rotation = Rotation.random(random_state=40 + n)
        quaternions = []
        for _ in range(12):
            rotation = rotation * Rotation.from_rotvec(RNG.normal(scale=0.2, size=3))
            x, y, z, w = rotation.as_quat()
            q = np.array([w, x, y, z])
            # Consecutive signs agree: every step is the short way round.
            if quaternions and np.dot(q, quaternions[-1]) < 0:
                q = -q
            quaternions.append(q)
        table.append(("QuaternionWindowFilter", str(n), [coefficients, quaternions],
                      [window_filter(coefficients, quaternions)]))
    return table


if __name__ == "__main__":
    write_table(os.path.join(HERE, "AttitudeFunctions.table"), "make_attitude_tables.py",
                euler_cases() + axis_angle_cases() + matrix_to_quaternion_cases()
                + window_filter_cases())
