#!/usr/bin/python3
"""Writes tests/data/ui/digitize/edge_profile.txt, the scipy reference of the Digitizer
tool's intensity profile.

The strip is 100 samples along a search line by 21 rows across it: a falling step
(200 to 60) between samples 69 and 70 with a slow ramp, each row a little brighter than
the one above it and the centre row carrying a notch so that the rows' weighting shows.
The profile weights the rows by exp(-j^2 / s^2) (s = 100 * 0.2 / 6), smooths along the
line with the same kernel renormalised at the ends, and takes central differences that
are not halved (one-sided at the ends). scipy's gaussian_filter1d uses exp(-x^2 / 2 sd^2),
so sd = s / sqrt(2) with the truncation at 10 samples; numpy.gradient halves the inner
differences, so they are doubled here.

Lines: "samples N", "rows R", R lines "row j v...", then "smooth", "first", "second"
with N values each (first before the transition rule).
Run with /usr/bin/python3 from the repository root.
"""
import pathlib

import numpy as np
from scipy import ndimage

OUT = pathlib.Path("tests/data/ui/digitize")
N, R = 100, 21
s = N * 0.2 / 6
sd = s / np.sqrt(2)
truncate = (R // 2) / sd

k = np.arange(N)
line = np.where(k < 70, 200.0, 60.0) - 0.3 * k
strip = np.array([line + 2.0 * (j - R // 2) for j in range(R)])
strip[R // 2, 30:33] -= 40.0

j = np.arange(R) - R // 2
w = np.exp(-(j ** 2) / s ** 2)
w /= w.sum()
across = w @ strip

smooth = ndimage.gaussian_filter1d(across, sd, mode="constant", cval=0.0, truncate=truncate)
weight = ndimage.gaussian_filter1d(np.ones(N), sd, mode="constant", cval=0.0, truncate=truncate)
smooth /= weight


def difference(v):
    d = np.gradient(v)
    d[1:-1] *= 2.0
    d[np.abs(d) < 1e-10] = 0.0
    return d


first = difference(smooth)
second = difference(first)

OUT.mkdir(parents=True, exist_ok=True)
lines = [f"samples {N}", f"rows {R}"]
lines += [f"row {r} " + " ".join(f"{v:.6f}" for v in strip[r]) for r in range(R)]
for name, values in (("smooth", smooth), ("first", first), ("second", second)):
    lines.append(name + " " + " ".join(f"{v:.12g}" for v in values))
(OUT / "edge_profile.txt").write_text("\n".join(lines) + "\n")
