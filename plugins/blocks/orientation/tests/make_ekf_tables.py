#!/usr/bin/python3
"""Writes the reference steps of the square-root Kalman solver.

Run by hand; the table is committed, so the tests need no Python. Each case
is one step of a covariance-form extended Kalman filter (P = Pf^T Pf,
F P F^T + Qf^T Qf, S = H P H^T + Rf^T Rf, K = P H^T S^-1) with one of the two
AGM attitude models, from random rates, steps, non-triangular factors and
measurements. Inputs: reference (1 x 6), x (1 x 4), Pf, Qf (4 x 4),
Rf (6 x 6), u (dt and rates; for the v8 model also the field correction
switch and the correction), y (1 x 6). Outputs: x, P = Pf^T Pf after the
step, and the innovation.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np  # noqa: E402
from oracle_table import write_table  # noqa: E402

RNG = np.random.default_rng(2099)
SMALL = 2.0 ** -27


def omega(w):
    wx, wy, wz = w
    return np.array([[0, -wx, -wy, -wz], [wx, 0, wz, -wy], [wy, -wz, 0, wx], [wz, wy, -wx, 0]])


def transition(q, dt, w):
    h = 0.5 * dt
    F = np.eye(4) + h * omega(w)
    norm = np.linalg.norm(w)
    theta = norm * h
    M = F if theta < SMALL else np.cos(theta) * np.eye(4) + np.sin(theta) / norm * omega(w)
    p = M @ q
    return p / np.linalg.norm(p), F


def c_of(q):
    q0, q1, q2, q3 = q
    return np.array([
        [2 * (q0 * q0 + q1 * q1) - 1, 2 * (q1 * q2 + q0 * q3), 2 * (q1 * q3 - q0 * q2)],
        [2 * (q1 * q2 - q0 * q3), 2 * (q0 * q0 + q2 * q2) - 1, 2 * (q2 * q3 + q0 * q1)],
        [2 * (q1 * q3 + q0 * q2), 2 * (q2 * q3 - q0 * q1), 2 * (q0 * q0 + q3 * q3) - 1]])


def dc_dq(q):
    """The four partial derivatives of C(q), each 3 x 3."""
    q0, q1, q2, q3 = q
    return [
        2 * np.array([[2 * q0, q3, -q2], [-q3, 2 * q0, q1], [q2, -q1, 2 * q0]]),
        2 * np.array([[2 * q1, q2, q3], [q2, 0, q0], [q3, -q0, 0]]),
        2 * np.array([[0, q1, -q0], [q1, 2 * q2, q3], [q0, q3, 0]]),
        2 * np.array([[0, q0, q1], [-q0, 0, q2], [q1, q2, 2 * q3]]),
    ]


def measure(q, ra, rm):
    C = c_of(q)
    y = np.concatenate([C @ ra, C @ rm])
    H = np.zeros((6, 4))
    for j, d in enumerate(dc_dq(q)):
        H[0:3, j] = d @ ra
        H[3:6, j] = d @ rm
    return y, H


def ekf_step(x, Pf, Qf, Rf, dt, w, y, ra, rm):
    x, F = transition(x, dt, w)
    P = F @ (Pf.T @ Pf) @ F.T + Qf.T @ Qf
    y_pred, H = measure(x, ra, rm)
    S = H @ P @ H.T + Rf.T @ Rf
    K = P @ H.T @ np.linalg.inv(S)
    e = y - y_pred
    return x + K @ e, P - K @ H @ P, e


def random_case(v8, index):
    reference = np.concatenate([RNG.normal(size=3), RNG.normal(size=3)])
    x = RNG.normal(size=4)
    x /= np.linalg.norm(x)
    Pf = 0.2 * RNG.normal(size=(4, 4)) + 0.3 * np.eye(4)
    Qf = 0.05 * RNG.normal(size=(4, 4))
    Rf = 0.1 * RNG.normal(size=(6, 6)) + 0.5 * np.eye(6)
    dt = RNG.uniform(0.001, 0.05)
    # A few steps without rotation take the linearised branch.
    w = np.zeros(3) if index % 25 == 0 else RNG.normal(scale=2.0, size=3)
    y = RNG.normal(size=6)
    if v8:
        ra = reference[0:3]
        switch = [1.0, 0.0, 0.999][index % 3]
        correction = 0.2 * RNG.normal(size=3)
        rm = reference[3:6] + (correction if switch == 1.0 else 0.0)
        u = np.zeros((6, 3))
        u[2, 0] = switch
        u[3:6, 0] = correction
    else:
        ra = -reference[0:3]
        rm = reference[3:6]
        u = np.zeros((2, 3))
    u[0, 0] = dt
    u[1, :] = w
    x_new, P_new, e = ekf_step(x, Pf, Qf, Rf, dt, w, y, ra, rm)
    name = "ProblemAGM_v8" if v8 else "ProblemAGM"
    return (name, "step-%d" % index, [reference, x, Pf, Qf, Rf, u, y], [x_new, P_new, e])


if __name__ == "__main__":
    cases = [random_case(False, i) for i in range(200)] + [random_case(True, i) for i in range(200)]
    write_table(os.path.join(HERE, "KalmanSteps.table"), "make_ekf_tables.py", cases)
