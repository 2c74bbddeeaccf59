#!/usr/bin/python3
"""scikit-image's times for the work of bench/image/processing_bench.cpp on the same
4000 x 3000 picture: Otsu, Yen and multi-level Otsu (3 and 5 classes) from the picture,
and equalize_adapthist with tiles of 400 pixels and the clip of 2 %."""
import timeit

import numpy as np
from skimage import exposure
from skimage.filters import threshold_multiotsu, threshold_otsu, threshold_yen

W, H = 4000, 3000
y, x = np.mgrid[0:H, 0:W]
v = 127.5 + 60 * np.sin(x / 97.0) * np.cos(y / 61.0) + 60.0 * (x + y) / (W + H) - 30
img = np.rint(np.clip(v, 0, 255)).astype(np.uint8)
tile = 400
limit = round(tile * tile / 256 + (tile * tile - tile * tile / 256) * 0.02) / (tile * tile)

cases = {
    "otsu": lambda: threshold_otsu(img),
    "yen": lambda: threshold_yen(img),
    "multiotsu 3": lambda: threshold_multiotsu(img, classes=3),
    "multiotsu 5": lambda: threshold_multiotsu(img, classes=5),
    "equalize_adapthist": lambda: exposure.equalize_adapthist(img, kernel_size=tile, clip_limit=limit),
}
for name, run in cases.items():
    repeats = 1 if name.startswith("equalize") or name == "multiotsu 5" else 5
    best = min(timeit.repeat(run, number=1, repeat=repeats))
    print(f"{name:20s} {best * 1000:10.1f} ms")
