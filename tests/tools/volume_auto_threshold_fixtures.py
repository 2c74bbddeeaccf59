#!/usr/bin/python3
"""A 32 x 32 x 16 volume of three noisy materials (16-bit little-endian, x fastest) and its
three-class Otsu thresholds over the histogram of the window 100..499 (one bin per value,
values outside in the end bins), as skimage.filters.threshold_multiotsu finds them on that
histogram. Writes tests/data/volume/otsu_three_materials.raw and otsu_three_materials.txt
(the two thresholds as voxel values)."""
import pathlib

import numpy as np
from skimage.filters import threshold_multiotsu

out = pathlib.Path(__file__).resolve().parents[1] / "data" / "volume"
rng = np.random.default_rng(43)
shape = (16, 32, 32)  # z, y, x
z, y, x = np.indices(shape)
means = np.where(x < 10, 180, np.where(x < 22, 300, 420))
volume = np.clip(rng.normal(means, 25), 0, 65535).astype(np.uint16)
(out / "otsu_three_materials.raw").write_bytes(volume.astype("<u2").tobytes())

lo, hi = 100, 499
bins = hi - lo + 1
counts = np.bincount(np.clip(volume.astype(np.int64) - lo, 0, bins - 1).ravel(), minlength=bins)
thresholds = threshold_multiotsu(hist=(counts, np.arange(lo, hi + 1)), classes=3)
(out / "otsu_three_materials.txt").write_text(f"{int(thresholds[0])} {int(thresholds[1])}\n")
