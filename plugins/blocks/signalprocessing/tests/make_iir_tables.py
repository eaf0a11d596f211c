#!/usr/bin/python3
"""Writes the IIR design tables, run by hand with Debian's python3-scipy; the
tables are committed.

IirDesigns.table: per design the coefficients and the gain, in the
designer's layout (ascending powers of z).
  Bessel, Butterworth, Chebyshev: zeros and poles from scipy.signal
  (bessel with norm='mag', butter, cheby1 with rp = -ripple; output='zpk').
  The bilinear designs are scipy's digital ones (same pre-warping); the
  matched-z designs are scipy's analog designs at pi * f mapped by exp. The
  script expands them itself: b = B, a = -A (A monic) and the gain G = |H|
  at z = 1 (low-pass), z = -1 (high-pass), the band's centre angle
  (band-pass) or sqrt(|H(1) H(-1)|) (band-stop). That gain is not scipy's k,
  which differs for even-order Chebyshev and band-pass designs.
  Elliptic: scipy.signal.ellip(n, Rp, -Rs, ...) is the same design; b is k
  times the numerator, a the denominator ending with 1, and the gain is k.
Inputs: Bessel, Butterworth, Chebyshev: [band, order, matchedZ, f1, f2,
ripple]; Elliptic: [band, order, f1, Rp, Rs, f2]. Outputs: b, a, the gain,
and 1 when the gain may be compared, else 0.

High orders are ill-conditioned in polynomial form: near z = 1 (low cut-offs)
or around a narrow band, the designer's gain, evaluated on the expanded
polynomials, loses digits. The gain is marked comparable only where the one
from the roots and the one from the script's expanded polynomials agree to
1e-10; from order 5 on, narrow bands and low cut-offs mostly do not.

IirFiltering.table: a 3 x 2 random signal, one row per step (the matrix row
by row), through a design, by the designer's per-channel recurrence with the
coefficients above. Inputs: the design's parameters and the signal; output:
the filtered signal.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../../testsupport/python"))

import numpy as np
from scipy import signal
from oracle_table import write_table

BTYPES = {1: "lowpass", 2: "highpass", 4: "bandpass", 8: "bandstop"}
SHORT = {1: "lp", 2: "hp", 4: "bp", 8: "bs"}
EDGES = [(0.05, 0.0), (0.3, 0.0), (0.9, 0.0)]
BANDS = [(0.1, 0.3), (0.4, 0.45), (0.02, 0.6)]
AGREE = 1e-10


def edges_for(band):
    return EDGES if band in (1, 2) else BANDS


def prototype_zp(family, band, n, matched, f1, f2, ripple):
    wn = f1 if band in (1, 2) else [f1, f2]
    btype = BTYPES[band]
    if matched:
        wn = np.pi * np.asarray(wn)
    kwargs = dict(btype=btype, analog=matched, output="zpk")
    if family == "Butterworth":
        z, p, _ = signal.butter(n, wn, **kwargs)
    elif family == "Chebyshev":
        z, p, _ = signal.cheby1(n, -ripple, wn, **kwargs)
    else:
        z, p, _ = signal.bessel(n, wn, norm="mag", **kwargs)
    if matched:
        z, p = np.exp(z), np.exp(p)
    return np.asarray(z, complex), np.asarray(p, complex)


def poly(roots):
    """Coefficients of the product of (z - root), highest power first."""
    return np.atleast_1d(np.poly(np.asarray(roots, complex)))


def ascending(roots):
    return poly(roots)[::-1]


def from_roots(z, p, point):
    return np.prod(point - z) / np.prod(point - p)


def from_polynomials(z, p, point):
    return np.polyval(poly(z), point) / np.polyval(poly(p), point)


def prototype_gain(z, p, band, f1, f2, response):
    if band == 1:
        return abs(response(z, p, 1.0))
    if band == 2:
        return abs(response(z, p, -1.0))
    if band == 4:
        return abs(response(z, p, np.exp(1j * np.pi * (f1 + f2) / 2)))
    return np.sqrt(abs(response(z, p, 1.0) * response(z, p, -1.0)))


def prototype_case(family, band, n, matched, f1, f2, ripple):
    z, p = prototype_zp(family, band, n, matched, f1, f2, ripple)
    b = ascending(z).real
    a = -ascending(p).real
    gain = prototype_gain(z, p, band, f1, f2, from_roots)
    check = prototype_gain(z, p, band, f1, f2, from_polynomials)
    comparable = abs(check - gain) <= AGREE * abs(gain)
    return b, a, gain, comparable


def elliptic_polynomial_gain(z, p, band, n, f1, f2, rp):
    """The designer's gain formula on the expanded (leading-first) polynomials."""
    zord = len(p)
    P = poly(z).real
    D = poly(p).real
    scale = 1.0 if n % 2 else np.sqrt(10 ** (rp / 10))
    if band != 4:
        point = -1.0 if band == 2 else 1.0
        return np.polyval(D, point) / (np.polyval(P, point) * scale)
    cgam = np.cos(np.pi * (f1 + f2) / 2) / np.cos(np.pi * (f2 - f1) / 2)
    gam = np.pi / 2 - np.arcsin(cgam)
    mh = zord // 2
    ai = 1 if mh % 2 else 0
    pn, an = (0.0, 0.0) if ai else (P[mh], D[mh])
    for j in range(1, mh + 1):
        w = np.cos(j * gam - ai * np.pi / 2)
        pn += w * (P[mh + j] + (1 - 2 * ai) * P[mh - j])
        an += w * (D[mh + j] + (1 - 2 * ai) * D[mh - j])
    return an / (pn * scale)


def elliptic_case(band, n, f1, rp, rs, f2):
    wn = f1 if band in (1, 2) else [f1, f2]
    z, p, k = signal.ellip(n, rp, -rs, wn, btype=BTYPES[band], output="zpk")
    b = (k * poly(z)).real[::-1]
    a = poly(p).real[::-1]
    check = elliptic_polynomial_gain(z, p, band, n, f1, f2, rp)
    comparable = abs(check - k) <= AGREE * abs(k)
    return b, a, k, comparable


def number_word(x):
    return ("%g" % x).replace("-", "m")


def design_cases():
    cases = []
    for family in ("Bessel", "Butterworth", "Chebyshev"):
        for band in (1, 2, 4, 8):
            for n in range(1, 11):
                for matched in (False, True):
                    for f1, f2 in edges_for(band):
                        ripple = -2.0 if n in (3, 6) else -0.5
                        b, a, gain, comparable = prototype_case(family, band, n, matched, f1, f2,
                                                                ripple)
                        name = "%s_n%d_%s_%s_%s" % (SHORT[band], n, "mz" if matched else "bil",
                                                    number_word(f1), number_word(f2))
                        params = [band, n, 1.0 if matched else 0.0, f1, f2, ripple]
                        cases.append((family, name, [params],
                                      [b, a, gain, 1.0 if comparable else 0.0]))
    for band in (1, 2, 4, 8):
        for n in range(1, 11):
            for f1, f2 in edges_for(band):
                for rp, rs in ((0.5, -40.0), (1.0, -60.0)):
                    b, a, gain, comparable = elliptic_case(band, n, f1, rp, rs, f2)
                    name = "%s_n%d_%s_%s_rp%s_rs%s" % (SHORT[band], n, number_word(f1),
                                                       number_word(f2), number_word(rp),
                                                       number_word(rs))
                    cases.append(("Elliptic", name, [[band, n, f1, rp, rs, f2]],
                                  [b, a, gain, 1.0 if comparable else 0.0]))
    return cases


def run_recurrence(b, a, divisor, subtract, rows):
    """The designer's step on every channel: histories newest first."""
    nx, ny = len(b), len(a)
    channels = rows.shape[1]
    xs = np.zeros((nx, channels))
    ys = np.zeros((ny, channels))
    out = np.zeros_like(rows)
    sign = -1.0 if subtract else 1.0
    for step, x in enumerate(rows):
        xs = np.roll(xs, 1, axis=0)
        ys = np.roll(ys, 1, axis=0)
        xs[0] = x / divisor
        y = sum(b[k] * xs[nx - 1 - k] for k in range(nx))
        y = y + sign * sum(a[k] * ys[ny - 1 - k] for k in range(ny - 1))
        ys[0] = y
        out[step] = y
    return out


def filtering_cases():
    rng = np.random.default_rng(12102)
    designs = [
        ("Butterworth", [4, 3, 0.0, 0.1, 0.3, -0.5]),
        ("Chebyshev", [2, 4, 1.0, 0.3, 0.0, -0.5]),
        ("Bessel", [1, 2, 1.0, 0.3, 0.0, -0.5]),
        ("Butterworth", [8, 2, 0.0, 0.2, 0.5, -0.5]),
        ("Elliptic", [8, 3, 0.1, 0.5, -40.0, 0.3]),
        ("Elliptic", [1, 4, 0.2, 1.0, -60.0, 0.0]),
    ]
    cases = []
    for index, (family, params) in enumerate(designs):
        rows = rng.uniform(-1.0, 1.0, (24, 6))
        if family == "Elliptic":
            band, n, f1, rp, rs, f2 = params
            b, a, gain, comparable = elliptic_case(band, n, f1, rp, rs, f2)
            out = run_recurrence(b, a, 1.0, True, rows)
        else:
            band, n, matched, f1, f2, ripple = params
            b, a, gain, comparable = prototype_case(family, band, n, matched == 1.0, f1, f2,
                                                    ripple)
            out = run_recurrence(b, a, gain, False, rows)
        assert comparable
        cases.append((family, "signal%d" % index, [params, rows], [out]))
    return cases


write_table(os.path.join(HERE, "IirDesigns.table"), os.path.basename(__file__), design_cases())
write_table(os.path.join(HERE, "IirFiltering.table"), os.path.basename(__file__),
            filtering_cases())
