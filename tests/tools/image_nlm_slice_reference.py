#!/usr/bin/python3
"""Writes tests/data/image/analysis/nlm_slice.txt: a 16-bit slice of 9 x 10 values with a
margin of 2 on every side, and the same slice denoised by non-local means with search
radius 2 and patch radius 1, worked in double precision straight from the method's
definition: for every offset of the search window but (0, 0), the squared differences
of the shifted values summed over the patch (cells of the margin counting 0) and scaled
by 1 / a^2 give the distance d, weighted 1 / (1 + 1e-4 d^2); the pixel itself counts
with the largest weight of its window; results rounded half to even and clamped.
Lines: "s S", "a A", "input" and its rows, "output" and its rows. Plain Python, run
from the repository root.
"""
import pathlib
import random


def denoise(p, s, a):
    h, w = len(p) - 2 * s, len(p[0]) - 2 * s
    weighted = [[0.0] * w for _ in range(h)]
    largest = [[0.0] * w for _ in range(h)]
    total = [[0.0] * w for _ in range(h)]

    def squared(y, x, dy, dx):  # y, x in padded cells; margin cells count 0
        if s <= y < h + s and s <= x < w + s:
            return float(p[y + dy][x + dx] - p[y][x]) ** 2
        return 0.0

    for dy in range(-s, s + 1):
        for dx in range(-s, s + 1):
            if dy == 0 and dx == 0:
                continue
            for y in range(h):
                for x in range(w):
                    d = 0.0
                    for ky in range(-a, a + 1):
                        for kx in range(-a, a + 1):
                            d += squared(y + s + ky, x + s + kx, dy, dx)
                    d /= a * a
                    wgt = 1.0 / (1.0 + 1e-4 * d * d)
                    weighted[y][x] += p[y + s + dy][x + s + dx] * wgt
                    largest[y][x] = max(largest[y][x], wgt)
                    total[y][x] += wgt
    out = [row[:] for row in p]
    for y in range(h):
        for x in range(w):
            v = (weighted[y][x] + p[y + s][x + s] * largest[y][x]) / (total[y][x] + largest[y][x])
            out[y + s][x + s] = min(65535, max(0, round(v)))
    return out


random.seed(20261231)
S, A, H, W = 2, 1, 9, 10
slice_ = [[random.choice([100, 110, 130, 400]) + random.randint(0, 12) for _ in range(W + 2 * S)]
          for _ in range(H + 2 * S)]
result = denoise(slice_, S, A)
lines = [f"s {S}", f"a {A}", "input"] + [" ".join(map(str, r)) for r in slice_]
lines += ["output"] + [" ".join(map(str, r)) for r in result]
pathlib.Path("tests/data/image/analysis/nlm_slice.txt").write_text("\n".join(lines) + "\n")
