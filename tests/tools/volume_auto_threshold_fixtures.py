#!/usr/bin/python3
"""A 32 x 32 x 16 volume of three noisy materials (16-bit little-endian, x fastest) and its
three-class Otsu thresholds over the histogram of the window 100..499 (one bin per value,
values outside in the end bins), found by numpy's exhaustive search of the between-class
variance; a threshold names the last bin of the lower class, as
skimage.filters.threshold_multiotsu does. Writes tests/data/volume/otsu_three_materials.raw
and otsu_three_materials.txt (the two thresholds as voxel values)."""
import pathlib

import numpy as np

out = pathlib.Path(__file__).resolve().parents[1] / "data" / "volume"
rng = np.random.default_rng(43)
shape = (16, 32, 32)  # z, y, x
z, y, x = np.indices(shape)
means = np.where(x < 10, 180, np.where(x < 22, 300, 420))
volume = np.clip(rng.normal(means, 25), 0, 65535).astype(np.uint16)
(out / "otsu_three_materials.raw").write_bytes(volume.astype("<u2").tobytes())

lo, hi = 100, 499
bins = hi - lo + 1
hist = np.bincount(np.clip(volume.astype(np.int64) - lo, 0, bins - 1).ravel(), minlength=bins)
p = hist / hist.sum()
levels = np.arange(bins)
w = np.cumsum(p)
m = np.cumsum(p * levels)


def part(a, b):  # classes of the bins a..b inclusive: weight and first moment
    wa = w[b] - (w[a - 1] if a > 0 else 0)
    ma = m[b] - (m[a - 1] if a > 0 else 0)
    return wa, ma


best, chosen = -1.0, (0, 0)
for t0 in range(bins - 2):
    for t1 in range(t0 + 1, bins - 1):
        total = 0.0
        for a, b in ((0, t0), (t0 + 1, t1), (t1 + 1, bins - 1)):
            wa, ma = part(a, b)
            if wa > 0:
                total += ma * ma / wa
        if total > best:
            best, chosen = total, (t0, t1)
(out / "otsu_three_materials.txt").write_text(f"{lo + chosen[0]} {lo + chosen[1]}\n")
