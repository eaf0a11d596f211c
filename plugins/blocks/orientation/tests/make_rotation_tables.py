#!/usr/bin/python3
"""Writes the reference table of the rotation conversion blocks' tests.

Run by hand; the table is committed, so the tests need no Python. Every
expected value comes from scipy's rotations (scalar last there). The Euler
cases are named <order key>-<local|global>-<n>; the test sets the two
properties from the name. "local" is the product of the elementary rotations
in the listed sequence, an intrinsic rotation for scipy (upper-case axes);
"global" is the reversed product.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from scipy.spatial.transform import Rotation  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(108)

# Order key: the axes in the listed sequence.
ORDERS = ["ZYX", "YZX", "XYZ", "ZXY", "YXZ", "XZY"]
ANGLE_OF_AXIS = {"Z": 0, "Y": 1, "X": 2}  # yaw, pitch, roll


def euler_matrix(angles, order, frame):
    axes = ORDERS[order] if frame == "local" else ORDERS[order][::-1]
    return Rotation.from_euler(axes, [angles[ANGLE_OF_AXIS[a]] for a in axes]).as_matrix()


def random_angles(middle_axis, middle_limit_deg):
    angles = RNG.uniform(-np.pi * 0.95, np.pi * 0.95, size=3)
    limit = np.radians(middle_limit_deg)
    angles[ANGLE_OF_AXIS[middle_axis]] = RNG.uniform(-limit, limit)
    return angles


def euler_cases():
    table = []
    for order in range(6):
        for frame in ("local", "global"):
            axes = ORDERS[order] if frame == "local" else ORDERS[order][::-1]
            middle = axes[1]
            for n in range(3):
                angles = random_angles(middle, 80)
                m = euler_matrix(angles, order, frame)
                name = "%d-%s-%d" % (order, frame, n)
                table.append(("BlockEulerAnglesToRotMatrix", name, [angles], [m]))
                table.append(("BlockRotMatrixToEulerAngles", name, [m], [angles, 0]))
            # Close to the lock: the regular formulas, status 1.
            angles = random_angles(middle, 0)
            angles[ANGLE_OF_AXIS[middle]] = np.radians(85)
            name = "%d-%s-near" % (order, frame)
            table.append(("BlockRotMatrixToEulerAngles", name,
                          [euler_matrix(angles, order, frame)], [angles, 1]))
    # Locked: key 0 local, pitch -90 degrees (m20 = 1) keeps yaw + roll.
    yaw, roll = 0.4, 0.7
    m = euler_matrix([yaw, -np.pi / 2, roll], 0, "local")
    assert abs(m[2, 0] - 1) < 1e-12
    table.append(("BlockRotMatrixToEulerAngles", "0-local-lock", [m],
                  [[yaw + roll, -1.5707963, 0], 2]))
    # Key 2 local, pitch +90 degrees (m02 = 1): yaw 0, roll read from m10, m11.
    m = euler_matrix([yaw, np.pi / 2, roll], 2, "local")
    assert abs(m[0, 2] - 1) < 1e-12
    table.append(("BlockRotMatrixToEulerAngles", "2-local-lock", [m],
                  [[0, 1.5707963, np.arctan2(m[1, 0], m[1, 1])], 2]))
    return table


def quaternion_of(rotation):
    x, y, z, w = rotation.as_quat()
    return np.array([w, x, y, z])


def kernel_sign(m, q):
    """The sign the matrix-to-quaternion formulas give: w > 0 when the trace
    is positive, otherwise the component of the largest diagonal axis."""
    if np.trace(m) > 0:
        return q if q[0] > 0 else -q
    i = 1 if m[0, 0] < m[1, 1] else 0
    if m[2, 2] > m[i, i]:
        i = 2
    return q if q[1 + i] > 0 else -q


def conversion_cases():
    table = []
    for n, rotation in enumerate(Rotation.random(6, random_state=61)):
        q = quaternion_of(rotation)
        m = rotation.as_matrix()
        rotvec = rotation.as_rotvec()
        angle = np.linalg.norm(rotvec)
        axis = rotvec / angle
        name = "random-%d" % n
        table.append(("BlockQuaternionToRotMatrix", name, [q], [m]))
        table.append(("BlockRotMatrixToQuaternion", name, [m], [kernel_sign(m, q)]))
        table.append(("BlockRotMatrixToAngleAxis", name, [m], [np.concatenate([[angle], axis])]))
        # Either sign of q: the angle runs up to 2 pi.
        for sign, label in ((1, "pos"), (-1, "neg")):
            p = sign * q
            s = np.sqrt(1 - p[0] ** 2)
            theta = 2 * np.arccos(p[0])
            assert np.allclose(Rotation.from_rotvec(theta * p[1:] / s).as_matrix(), m)
            table.append(("BlockQuaternionToAngleAxis", "%s-%s" % (name, label), [p],
                          [np.concatenate([[theta], p[1:] / s])]))
        table.append(("BlockAngleAxisToQuaternion", name, [angle, axis],
                      [q if q[0] > 0 else -q]))
    return table


if __name__ == "__main__":
    write_table(os.path.join(HERE, "RotationConversion.table"), "make_rotation_tables.py",
                euler_cases() + conversion_cases())
