#!/usr/bin/python3
"""Writes the independent references of the image-analysis tests to
tests/data/image/analysis/:

- nlm_clean.png, nlm_noisy.png: a smooth grey picture and the same with Gaussian noise
  (sigma 12); nlm.txt: "psnr_noisy P" and "psnr_skimage P", the PSNR of the noisy picture
  and of scikit-image's denoise_nl_means (patch 7, distance 4, h 0.8 sigma) of it.
- morph_grid.png: a grid picture; morph_tri.png: the grid warped by scikit-image's
  PiecewiseAffineTransform (bilinear warp) from the landmarks of morph.txt ("start x y"
  and "end x y" lines, the picture's corners included), so that start moves to end.
- mi.txt: two byte vectors ("a ..." and "b ...") and "mi V", their mutual information
  from numpy's histogram2d over 64 levels.
- carpet.png: a Sierpinski carpet of 81 x 81 (foreground white); carpet.txt: lines
  "side count" from numpy box counting with grids anchored at the foreground's corner,
  and "dimension D", the least-squares slope of log count over -log side.
Run with /usr/bin/python3 from the repository root.
"""
import pathlib

import numpy as np
from PIL import Image
from skimage.metrics import peak_signal_noise_ratio
from skimage.restoration import denoise_nl_means
from skimage.transform import PiecewiseAffineTransform, warp

OUT = pathlib.Path("tests/data/image/analysis")
rng = np.random.default_rng(20261214)


def save(name, img):
    Image.fromarray(img.astype(np.uint8), mode="L").save(OUT / name)


def write_nlm():
    y, x = np.mgrid[0:64, 0:64]
    clean = 128 + 50 * np.sin(x / 9.0) * np.cos(y / 7.0)
    clean[20:44, 24:40] += 40
    clean = np.rint(np.clip(clean, 0, 255))
    noisy = np.rint(np.clip(clean + rng.normal(0, 12, clean.shape), 0, 255))
    save("nlm_clean.png", clean)
    save("nlm_noisy.png", noisy)
    den = denoise_nl_means(noisy / 255.0, patch_size=7, patch_distance=4, h=0.8 * 12 / 255.0,
                           sigma=12 / 255.0, fast_mode=False)
    lines = [f"psnr_noisy {peak_signal_noise_ratio(clean, noisy, data_range=255):.4f}",
             f"psnr_skimage {peak_signal_noise_ratio(clean, den * 255, data_range=255):.4f}"]
    (OUT / "nlm.txt").write_text("\n".join(lines) + "\n")


def write_morph():
    w = h = 64
    y, x = np.mgrid[0:h, 0:w]
    grid = np.where((x % 8 < 2) | (y % 8 < 2), 30, 220).astype(np.float64)
    grid += (x * 0.5 + y * 0.25)
    grid = np.rint(np.clip(grid, 0, 255))
    save("morph_grid.png", grid)
    corners = [(0, 0), (w, 0), (w, h), (0, h)]
    start = [(20, 22), (44, 24), (32, 42)] + corners
    end = [(23, 20), (42, 27), (30, 45)] + corners
    # warp's map takes output (end) coordinates to input (start) coordinates.
    t = PiecewiseAffineTransform()
    t.estimate(np.array(end, float), np.array(start, float))
    out = warp(grid / 255.0, t, order=1, mode="edge", preserve_range=True) * 255
    save("morph_tri.png", np.rint(out))
    lines = [f"start {a} {b}" for a, b in start] + [f"end {a} {b}" for a, b in end]
    (OUT / "morph.txt").write_text("\n".join(lines) + "\n")


def mutual_information(a, b):
    h, _, _ = np.histogram2d(a // 4, b // 4, bins=64, range=[[0, 64], [0, 64]])
    p = h / h.sum()
    pa = p.sum(axis=1, keepdims=True)
    pb = p.sum(axis=0, keepdims=True)
    nz = p > 0
    return float((p[nz] * np.log(p[nz] / (pa @ pb)[nz])).sum())


def write_mi():
    a = rng.integers(0, 256, 400)
    b = np.clip(a // 2 + rng.integers(0, 60, 400), 0, 255)
    lines = ["a " + " ".join(map(str, a)), "b " + " ".join(map(str, b)),
             f"mi {mutual_information(a, b):.10f}"]
    (OUT / "mi.txt").write_text("\n".join(lines) + "\n")


def write_carpet():
    n = 81
    img = np.full((n, n), 255)
    for y in range(n):
        for x in range(n):
            a, b = x, y
            while a or b:
                if a % 3 == 1 and b % 3 == 1:
                    img[y, x] = 0
                    break
                a //= 3
                b //= 3
    save("carpet.png", img)
    fore = img > 127
    ys, xs = np.nonzero(fore)
    x0, y0, x1, y1 = xs.min(), ys.min(), xs.max(), ys.max()
    sides = [3, 5, 9, 13, 27]
    lines = []
    pts = []
    for s in sides:
        count = 0
        for by in range(y0, y1 + 1, s):
            for bx in range(x0, x1 + 1, s):
                if fore[by:by + s, bx:bx + s].any():
                    count += 1
        lines.append(f"{s} {count}")
        pts.append((-np.log(s), np.log(count)))
    slope = np.polyfit([p[0] for p in pts], [p[1] for p in pts], 1)[0]
    lines.append(f"dimension {slope:.6f}")
    (OUT / "carpet.txt").write_text("\n".join(lines) + "\n")


OUT.mkdir(parents=True, exist_ok=True)
write_nlm()
write_morph()
write_mi()
write_carpet()
