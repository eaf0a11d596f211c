#!/usr/bin/python3
"""Writes the imaging blocks' oracle tables from numpy alone (never OpenCV).

Conversion.table: FilterImagingConvert <key> <values> -> <converted values>,
the key being the depth code (1 x 1) and the values one row of doubles.

Similarity.table: <block> <channels> <first> <second> -> <measure>, each
image written as rows x (cols * channels) with the channels interleaved.

Neighbourhood.table: <block> <case> <settings> <image> -> <result>: box means
(settings sizeX sizeY), distance maps (distanceType euclideanMaskSize) and a
quarter turn (the angle); borders reflect without the edge pixel.

Shapes.table: FilterImagingMoments <case> <binaryImage> <image> -> <spatial>
<central> <normalised>, in the blocks' order; FilterImagingMatchShapes <case>
<comparison algo> <first> <second> -> <distance>, from the images' Hu
invariants.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from oracle_table import write_table

GENERATOR = os.path.basename(__file__)

# Depth code -> (numpy type, integer?)
DEPTHS = {
    0: (np.uint8, True),
    1: (np.int8, True),
    2: (np.uint16, True),
    3: (np.int16, True),
    4: (np.int32, True),
    5: (np.float32, False),
    6: (np.float64, False),
}


def convert(values, key):
    kind, integer = DEPTHS[key]
    if integer:
        info = np.iinfo(kind)
        # Nearest value, halves to even, clamped to the depth's range.
        return np.clip(np.rint(values), info.min, info.max).astype(kind).astype(float)
    return values.astype(kind).astype(float)


# Within the 32-bit range: OpenCV does not clamp doubles beyond it.
values = np.array([[-1.6, 0.4, 300.0, 2.5, 3.5, -2.5, -70000.7, 1e6, 0.1]])
conversion = [("FilterImagingConvert", "key%d" % key, [np.array([[key]]), values],
               [convert(values, key)]) for key in DEPTHS]
write_table(os.path.join(HERE, "Conversion.table"), GENERATOR, conversion)


def psnr(a, b):
    a = a.astype(np.float64)
    b = b.astype(np.float64)
    sse = np.sum((a - b) ** 2)
    if sse <= 1e-10:
        return 0.0
    return 10.0 * np.log10(65025.0 / (sse / a.size))


def gaussian_kernel():
    x = np.arange(11) - 5
    k = np.exp(-(x ** 2) / (2 * 1.5 ** 2))
    return k / k.sum()


def blur(image):
    k = gaussian_kernel()
    padded = np.pad(image, 5, mode="reflect")  # mirrors without the edge pixel
    rows = np.apply_along_axis(lambda r: np.convolve(r, k, mode="valid"), 1, padded)
    return np.apply_along_axis(lambda c: np.convolve(c, k, mode="valid"), 0, rows)


def mssim(a, b):
    a = a[:, :, 0].astype(np.float64)
    b = b[:, :, 0].astype(np.float64)
    c1, c2 = 6.5025, 58.5225
    mu_a, mu_b = blur(a), blur(b)
    sigma_a2 = blur(a * a) - mu_a ** 2
    sigma_b2 = blur(b * b) - mu_b ** 2
    sigma_ab = blur(a * b) - mu_a * mu_b
    s = ((2 * mu_a * mu_b + c1) * (2 * sigma_ab + c2)) / \
        ((mu_a ** 2 + mu_b ** 2 + c1) * (sigma_a2 + sigma_b2 + c2))
    return s.mean()


def l1(a, b):
    return np.abs(a.astype(np.float64) - b.astype(np.float64)).sum() / a.size


def flat(image):
    rows, cols, channels = image.shape
    return image.reshape(rows, cols * channels).astype(float)


rng = np.random.default_rng(7)
noise = rng.integers(0, 256, (12, 12, 1), dtype=np.uint8)
ones = np.full((10, 10, 1), 100, np.uint8)
pairs = {
    "identical": (noise, noise.copy()),
    "offByOne": (ones, ones + 1),
    "noisy": (rng.integers(0, 256, (16, 16, 1), dtype=np.uint8),
              rng.integers(0, 256, (16, 16, 1), dtype=np.uint8)),
    "colour": (rng.integers(0, 256, (12, 12, 3), dtype=np.uint8),
               rng.integers(0, 256, (12, 12, 3), dtype=np.uint8)),
}
# Differences in channels 0 and 1 of a four-channel pair count alike.
four = np.full((8, 8, 4), 100, np.uint8)
four_changed = four.copy()
four_changed[:, :, 0] += 2
four_changed[:, :, 1] += 4
pairs["fourChannels"] = (four, four_changed)

similarity = []
for name, (a, b) in pairs.items():
    inputs = [np.array([[a.shape[2]]]), flat(a), flat(b)]
    similarity.append(("FilterImagingSimilarityPSNR", name, inputs, [psnr(a, b)]))
    similarity.append(("FilterImagingSimilarityNormL1", name, inputs, [l1(a, b)]))
    if name != "fourChannels":
        similarity.append(("FilterImagingSimilarityMSSIM", name, inputs, [mssim(a, b)]))
write_table(os.path.join(HERE, "Similarity.table"), GENERATOR, similarity)


def box(image, size_x, size_y):
    """Mean over size_y x size_x, reflected without the edge pixel."""
    py, px = size_y // 2, size_x // 2
    padded = np.pad(image.astype(np.float64), ((py, py), (px, px)), mode="reflect")
    rows, cols = image.shape
    total = np.zeros((rows, cols))
    for dy in range(size_y):
        for dx in range(size_x):
            total += padded[dy:dy + rows, dx:dx + cols]
    # Means of 8-bit sums over 9 or 5 elements never fall on a half.
    return np.rint(total / (size_x * size_y))


def distances(image, metric):
    """Distance of every pixel to its nearest zero pixel."""
    zeros = np.argwhere(image == 0)
    result = np.zeros(image.shape)
    for (y, x), _ in np.ndenumerate(image):
        dy = np.abs(zeros[:, 0] - y)
        dx = np.abs(zeros[:, 1] - x)
        result[y, x] = metric(dy, dx).min()
    return result


def quarter_turn(image):
    """A counter-clockwise quarter turn about (cols / 2, rows / 2): numpy's
    turn about the grid's centre, one row lower."""
    turned = np.zeros_like(image)
    turned[1:, :] = np.rot90(image)[:-1, :]
    return turned


speckled = rng.integers(0, 256, (8, 9)).astype(np.uint8)
sparse = np.where(rng.random((9, 11)) < 0.1, 0, 255).astype(np.uint8)
sparse[4, 5] = 0
metrics = {
    "cityBlock": (1, 3, lambda dy, dx: dy + dx),
    "euclidean": (2, 0, lambda dy, dx: np.sqrt(dy * dy + dx * dx)),
    "chessboard": (3, 3, np.maximum),
}
ramp = np.arange(12 * 12).reshape(12, 12).astype(np.uint8)
geometry = [
    ("FilterImagingBlur", "defaults", [np.array([[3, 3]]), speckled], [box(speckled, 3, 3)]),
    ("FilterImagingBlur", "rowsOnly", [np.array([[5, 1]]), speckled], [box(speckled, 5, 1)]),
    ("FilterImagingBlur", "columnsOnly", [np.array([[1, 3]]), speckled], [box(speckled, 1, 3)]),
] + [
    ("FilterImagingDistanceTransform", name, [np.array([[key, mask]]), sparse],
     [distances(sparse, metric)]) for name, (key, mask, metric) in metrics.items()
] + [
    ("FilterImagingRotate", "quarterTurn", [np.array([[90]]), ramp], [quarter_turn(ramp)]),
]
write_table(os.path.join(HERE, "Neighbourhood.table"), GENERATOR, geometry)


def image_moments(image, binary):
    """Raw, central and normalised central moments; x is the column."""
    values = (image != 0).astype(np.float64) if binary else image.astype(np.float64)
    y, x = np.mgrid[0:image.shape[0], 0:image.shape[1]].astype(np.float64)
    m = {(p, q): np.sum(x ** p * y ** q * values) for p in range(4) for q in range(4)
         if p + q <= 3}
    xc, yc = m[1, 0] / m[0, 0], m[0, 1] / m[0, 0]
    mu = {(p, q): np.sum((x - xc) ** p * (y - yc) ** q * values) for (p, q) in m}
    nu = {k: mu[k] / m[0, 0] ** (sum(k) / 2.0 + 1) for k in mu}
    return m, mu, nu


SPATIAL = [(0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (1, 1), (1, 2), (2, 0), (2, 1), (3, 0)]
CENTRAL = [(0, 2), (0, 3), (1, 1), (1, 2), (2, 0), (2, 1), (3, 0)]


def hu(image):
    _, _, nu = image_moments(image, False)
    t0, t1 = nu[3, 0] + nu[1, 2], nu[2, 1] + nu[0, 3]
    q0, q1, q2 = nu[2, 0] - nu[0, 2], nu[3, 0] - 3 * nu[1, 2], 3 * nu[2, 1] - nu[0, 3]
    return [nu[2, 0] + nu[0, 2],
            q0 ** 2 + 4 * nu[1, 1] ** 2,
            q1 ** 2 + q2 ** 2,
            t0 ** 2 + t1 ** 2,
            q1 * t0 * (t0 ** 2 - 3 * t1 ** 2) + q2 * t1 * (3 * t0 ** 2 - t1 ** 2),
            q0 * (t0 ** 2 - t1 ** 2) + 4 * nu[1, 1] * t0 * t1,
            q2 * t0 * (t0 ** 2 - 3 * t1 ** 2) - q1 * t1 * (3 * t0 ** 2 - t1 ** 2)]


def match_shapes(a, b, method):
    """Sums (1, 2) or the largest (3) of the differences of log-scaled Hu
    invariants, skipping those below 1e-5 in either image."""
    result = 0.0
    for ha, hb in zip(hu(a), hu(b)):
        if abs(ha) <= 1e-5 or abs(hb) <= 1e-5:
            continue
        la = np.sign(ha) * np.log10(abs(ha))
        lb = np.sign(hb) * np.log10(abs(hb))
        if method == 1:
            result += abs(1.0 / lb - 1.0 / la)
        elif method == 2:
            result += abs(lb - la)
        else:
            result = max(result, abs((la - lb) / la))
    return result


rectangle = np.zeros((14, 26), np.uint8)
rectangle[2:12, 3:23] = 255  # 20 wide, 10 high
wedge = np.zeros((12, 14), np.uint8)
for row in range(10):
    wedge[1 + row, 2:3 + row] = 40 + 20 * row
blob = rng.integers(0, 256, (9, 13)).astype(np.uint8)
blob[:, :3] = 0
shapes = [
    ("FilterImagingMoments", "rectangleBinary", [np.array([[1]]), rectangle], None),
    ("FilterImagingMoments", "rectangleGrey", [np.array([[0]]), rectangle], None),
    ("FilterImagingMoments", "wedge", [np.array([[0]]), wedge], None),
    ("FilterImagingMoments", "wedgeBinary", [np.array([[1]]), wedge], None),
]
shapes = [(t, name, inputs, [np.array([[m[k] for k in SPATIAL]]),
                             np.array([[mu[k] for k in CENTRAL]]),
                             np.array([[nu[k] for k in CENTRAL]])])
          for (t, name, inputs, _) in shapes
          for (m, mu, nu) in [image_moments(inputs[1], inputs[0][0, 0] == 1)]]
# Positions of the labels, and the method each runs: 0 the third, 1 the
# first, 2 the second.
for index, method in ((0, 3), (1, 1), (2, 2)):
    for name, (a, b) in {"wedgeBlob": (wedge, blob), "rectangleWedge": (rectangle, wedge)}.items():
        shapes.append(("FilterImagingMatchShapes", "%s%d" % (name, index),
                       [np.array([[index]]), a, b], [match_shapes(a, b, method)]))
write_table(os.path.join(HERE, "Shapes.table"), GENERATOR, shapes)
