#!/usr/bin/python3
"""Writes the scikit-image references of the image-processing tests to
tests/data/image/processing/:

- thresholds.txt: histograms with the thresholds of threshold_otsu, threshold_yen and
  threshold_multiotsu (3 and 4 classes). Each case is a line "case NAME BINS", a line of
  counts, then lines "otsu T", "yen T", "multi3 T1 T2", "multi4 T1 T2 T3".
- contrast_input.png: a grey test picture of low local contrast; contrast_clahe.png: its
  equalize_adapthist with the tile and clip of the test; contrast_equalized.png: its
  equalize_hist; contrast_levels.png: rescale_intensity between its 5 % quantiles.
Run with /usr/bin/python3 from the repository root.
"""
import pathlib

import numpy as np
from PIL import Image
from skimage import exposure
from skimage.filters import threshold_multiotsu, threshold_otsu, threshold_yen

OUT = pathlib.Path("tests/data/image/processing")
rng = np.random.default_rng(20261214)


def mixture(n, parts):
    """Histogram of n bins from Gaussian parts (weight, mean, sigma), as integer counts."""
    x = np.arange(n)
    h = sum(w * np.exp(-0.5 * ((x - m) / s) ** 2) for w, m, s in parts)
    return np.rint(h).astype(np.int64)


def write_thresholds():
    cases = {
        "bimodal": mixture(256, [(4000, 60, 12), (2500, 170, 20)]),
        "trimodal": mixture(256, [(3000, 40, 10), (2000, 120, 15), (3500, 210, 8)]),
        "skewed": mixture(256, [(9000, 30, 6), (300, 140, 40)]),
        "four_peaks": mixture(256, [(1500, 30, 5), (1500, 90, 6), (1500, 150, 7), (1500, 220, 6)]),
        "noisy": rng.poisson(mixture(256, [(800, 80, 25), (600, 190, 15)]) + 2),
    }
    gaps = mixture(256, [(5000, 70, 15), (3000, 170, 20)])
    gaps[1::3] = 0  # every third level empty, as in a stretched 8-bit picture
    cases["gaps"] = gaps
    lines = []
    for name, h in cases.items():
        centres = np.arange(len(h))
        lines.append(f"case {name} {len(h)}")
        lines.append(" ".join(str(v) for v in h))
        lines.append(f"otsu {int(threshold_otsu(hist=(h, centres)))}")
        lines.append(f"yen {int(threshold_yen(hist=(h, centres)))}")
        lines.append("multi3 " + " ".join(str(int(t)) for t in threshold_multiotsu(hist=h, classes=3)))
        lines.append("multi4 " + " ".join(str(int(t)) for t in threshold_multiotsu(hist=h, classes=4)))
    # A 4096-bin histogram: the reference runs on the 512 merged bins of 8.
    wide = mixture(4096, [(700, 900, 200), (500, 2400, 150), (600, 3500, 120)])
    merged = wide.reshape(512, 8).sum(axis=1)
    lines.append("case wide 4096")
    lines.append(" ".join(str(v) for v in wide))
    lines.append("multi3 " + " ".join(str(int(t) * 8) for t in threshold_multiotsu(hist=merged, classes=3)))
    (OUT / "thresholds.txt").write_text("\n".join(lines) + "\n")


def test_picture():
    """160 x 120 grey: a gradient, a few soft blobs of low contrast and noise."""
    h, w = 120, 160
    y, x = np.mgrid[0:h, 0:w]
    img = 70 + 30 * x / w + 10 * y / h
    for cx, cy, r, a in [(40, 30, 18, 25), (110, 80, 25, -20), (120, 25, 12, 35), (50, 95, 15, 15)]:
        img += a * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r * r))
    img += rng.normal(0, 4, size=img.shape)
    # Stretched to the full range: equalize_adapthist stretches its input first.
    img = (img - img.min()) / (img.max() - img.min()) * 255
    return np.rint(img).astype(np.uint8)


def save(name, grey):
    Image.fromarray(np.asarray(grey, dtype=np.uint8), mode="L").save(OUT / name)


def write_contrast():
    img = test_picture()
    save("contrast_input.png", img)
    # CLAHE with tiles of 16 pixels (10 % of the width) and a clip of 2 %: the per-bin limit
    # c/256 + (c - c/256) * 0.02 over the c = 256 pixels of a tile, as a fraction of c.
    tile = 16
    c = tile * tile
    limit = round(c / 256 + (c - c / 256) * 2 / 100)
    clahe = exposure.equalize_adapthist(img, kernel_size=tile, clip_limit=limit / c, nbins=256)
    save("contrast_clahe.png", np.rint(clahe * 255))
    save("contrast_equalized.png", np.rint(exposure.equalize_hist(img, nbins=256) * 255))
    lo, hi = np.percentile(img, (5, 95))
    save("contrast_levels.png", exposure.rescale_intensity(img, in_range=(lo, hi), out_range=(0, 255)))


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write_thresholds()
    write_contrast()
