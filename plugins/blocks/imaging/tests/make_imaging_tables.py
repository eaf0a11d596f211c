#!/usr/bin/python3
"""Writes the imaging blocks' oracle tables from numpy alone (never OpenCV).

Conversion.table: FilterImagingConvert <key> <values> -> <converted values>,
the key being the depth code (1 x 1) and the values one row of doubles.

Similarity.table: <block> <channels> <first> <second> -> <measure>, each
image written as rows x (cols * channels) with the channels interleaved.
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
