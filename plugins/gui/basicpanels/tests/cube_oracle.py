#!/usr/bin/python3
# Writes data/cube_oracle.txt for CubeItemTest: for each pose and square, the
# faces of the cube that face the camera and their corners on screen. A face
# is visible when its turned outward normal points towards the camera (which
# sits at the origin) and all its corners lie beyond the near plane.
# Run by hand: python3 cube_oracle.py > data/cube_oracle.txt
import math

import numpy as np
from scipy.spatial.transform import Rotation

SCALE = 4.0
DISTANCE = 20.0
NEAR, FAR = -1.0, -100.0
FOCAL = 1.0 / math.tan(math.pi * 40.0 / 360.0 * 0.5)
W_PER_Z = 2.0 * FAR * NEAR / (FAR - NEAR)

# Corners of each face in drawing order, and the outward normal.
CORNERS = np.array([(0.5, 0.5, 0.5), (0.5, 0.5, -0.5), (0.5, -0.5, -0.5), (0.5, -0.5, 0.5),
                    (-0.5, 0.5, -0.5), (-0.5, 0.5, 0.5), (-0.5, -0.5, 0.5),
                    (-0.5, -0.5, -0.5)])
FACES = [((0, 1, 2, 3), (1, 0, 0)), ((4, 1, 0, 5), (0, 1, 0)), ((5, 0, 3, 6), (0, 0, 1)),
         ((4, 5, 6, 7), (-1, 0, 0)), ((1, 4, 7, 2), (0, 0, -1)), ((6, 3, 2, 7), (0, -1, 0))]


def to_camera(world):
    # World x away from the viewer, y right, z down; camera x right, y up, z back.
    return np.array([world[1], -world[2], -world[0] - DISTANCE])


def on_screen(camera, size):
    w = W_PER_Z * camera[2]
    half = size / 2.0
    return (half + half * FOCAL * camera[0] / w, half - half * FOCAL * camera[1] / w)


def faces(rotation, translation, size):
    rows = []
    for corners, normal in FACES:
        points = [to_camera(rotation @ (SCALE * CORNERS[c]) + translation) for c in corners]
        turned = to_camera(rotation @ np.array(normal, float)) - to_camera(np.zeros(3))
        centre = sum(points) / 4.0
        facing = float(np.dot(turned, -centre)) > 0.0
        beyond = all(p[2] < NEAR for p in points)
        if facing and beyond:
            rows.append([v for p in points for v in on_screen(p, size)])
        else:
            rows.append(None)
    return rows


def poses():
    yield "identity", np.eye(3), np.zeros(3)
    for axis in "xyz":
        yield "90 about " + axis, Rotation.from_euler(axis, 90, degrees=True).as_matrix(), np.zeros(3)
    yield "180 about z", Rotation.from_euler("z", 180, degrees=True).as_matrix(), np.zeros(3)
    rng = np.random.default_rng(116)
    for i in range(12):
        yield ("random %d" % i, Rotation.random(random_state=rng).as_matrix(),
               rng.uniform(-3.0, 3.0, 3))


print("# name; size; rotation row by row; translation; then per face 0 or 1 and its")
print("# eight screen coordinates (zeros when hidden)")
for name, rotation, translation in poses():
    for size in (200, 120):
        fields = [name, str(size), " ".join(repr(float(v)) for v in rotation.flatten()),
                  " ".join(repr(float(v)) for v in translation)]
        for row in faces(rotation, translation, size):
            fields.append("0 " + " ".join(["0"] * 8) if row is None else
                          "1 " + " ".join(repr(float(v)) for v in row))
        print("; ".join(fields))
