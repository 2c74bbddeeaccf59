#!/usr/bin/python3
"""scikit-image's times for the work of analysis_bench.cpp on the same 2000 x 1500 picture
(the PNG given as the first argument): denoise_nl_means with patch 7 and distance 4 (fast and slow modes), and the same pattern
search over x, y and rotation with bilinear sampling and a 64-level histogram2d mutual
information."""
import math
import sys
import time

import numpy as np
from PIL import Image
from scipy import ndimage
from skimage.restoration import denoise_nl_means

img = np.asarray(Image.open(sys.argv[1]).convert("L"), dtype=np.float64)
H, W = img.shape


def timed(name, run):
    start = time.perf_counter()
    result = run()
    print(f"{name:34s} {time.perf_counter() - start:10.2f} s")
    return result


def mutual_information(a, b):
    h, _, _ = np.histogram2d(a // 4, b // 4, bins=64, range=[[0, 64], [0, 64]])
    p = h / h.sum()
    pa = p.sum(axis=1, keepdims=True)
    pb = p.sum(axis=0, keepdims=True)
    nz = p > 0
    return float((p[nz] * np.log(p[nz] / (pa @ pb)[nz])).sum())


def align():
    rng = np.random.default_rng(5)
    ys, xs = np.mgrid[375:1125, 500:1500]
    xs, ys = xs.ravel().astype(float), ys.ravel().astype(float)
    keep = rng.permutation(xs.size)[: round(xs.size * 0.25)]
    xs, ys = xs[keep], ys[keep]
    a = img[ys.astype(int), xs.astype(int)].astype(np.int64)
    cx, cy = 1000.0, 750.0
    t0 = math.radians(2)

    def sample(tx, ty, th):
        # Pose: translate in pixels, then turn about the centre by th (degrees 2 at start).
        x, y = xs + tx, ys + ty
        c, s = math.cos(th), math.sin(th)
        px = cx + (x - cx) * c - (y - cy) * s
        py = cy + (x - cx) * s + (y - cy) * c
        v = ndimage.map_coordinates(img, [py, px], order=1, mode="constant")
        return np.rint(v).astype(np.int64)

    pose = [7.5, 4.0, t0]
    best = mutual_information(a, sample(*pose))
    step, angle, sweeps = 20.0, 2.0, 0
    while True:
        chosen, improved = pose, False
        for k in (-1, 0, 1):
            for l in (-1, 0, 1):
                for m in (-1, 0, 1):
                    cand = [pose[0] + m * step, pose[1] + l * step, pose[2] + math.radians(k * angle)]
                    v = mutual_information(a, sample(*cand))
                    if v > best:
                        best, chosen, improved = v, cand, True
        if improved:
            pose = chosen
        else:
            step, angle = step / 2, angle / 2
        sweeps += 1
        if step < 0.001 or sweeps > 1000:
            return sweeps, pose


timed("denoise_nl_means fast_mode", lambda: denoise_nl_means(img / 255, patch_size=7,
                                                             patch_distance=4, h=0.05,
                                                             fast_mode=True))
timed("denoise_nl_means slow mode", lambda: denoise_nl_means(img / 255, patch_size=7,
                                                             patch_distance=4, h=0.05,
                                                             fast_mode=False))
sweeps, pose = timed("mutual information pattern search", align)
print(f"  sweeps {sweeps}, pose {pose}")
