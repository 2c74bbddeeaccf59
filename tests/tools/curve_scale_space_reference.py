#!/usr/bin/python3
"""Makes tests/data/mesh/curve_scale_space.txt, the reference of the curvature scale space.

numpy computes, with the same sampled Gaussian (2 round(4 sigma) - 1 taps, not rescaled),
the cyclic correlation of x and y, the signed curvature, its zero crossings and its
crossings of the 21-sample mean with the mean normals between them, for a circle and a
peanut-shaped curve. Needs python3-numpy (apt). Run by hand:
    /usr/bin/python3 tests/tools/curve_scale_space_reference.py
Per case: "case name sigma n", n lines "p x y z", then "kappa", "zeros", "crossings"
and "normals" lines of values.
"""
import math
import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mesh", "curve_scale_space.txt")


def kernels(sigma):
    r = int(np.rint(4 * sigma))
    i = np.arange(-(r - 1), r)
    s2 = sigma * sigma
    g = np.exp(-0.5 * i * i / s2) / (sigma * math.sqrt(2 * math.pi))
    return g, -i / s2 * g, (i * i - s2) / (s2 * s2) * g


def correlate(values, kernel):
    h = len(kernel) // 2
    n = len(values)
    return np.array([sum(values[(k + m) % n] * kernel[m + h] for m in range(-h, h + 1)) for k in range(n)])


def scale_space(curve, sigma):
    g, g1, g2 = kernels(sigma)
    x, y = curve[:, 0], curve[:, 1]
    sx, sy = correlate(x, g), correlate(y, g)
    d1x, d1y, d2x, d2y = correlate(x, g1), correlate(y, g1), correlate(x, g2), correlate(y, g2)
    kappa = (d1x * d2y - d2x * d1y) / (d1x ** 2 + d1y ** 2) ** 1.5
    n = len(kappa)
    zeros = [j for j in range(n) if kappa[j] * kappa[(j + 1) % n] < 0]
    mean = np.array([np.mean(kappa[[(j + d) % n for d in range(-10, 11)]]) for j in range(n)])
    crossings = [j for j in range(n) if (kappa[j] - mean[j]) * (kappa[(j + 1) % n] - mean[(j + 1) % n]) < 0]
    normals = []
    for i, a in enumerate(crossings):
        d = (crossings[(i + 1) % len(crossings)] - a) % n or n
        total = np.zeros(2)
        for p in range(a, a + d):
            step = np.array([sy[(p + 1) % n] - sy[p % n], -(sx[(p + 1) % n] - sx[p % n])])
            length = np.linalg.norm(step)
            if length > 0:
                total += step / length
        mean_normal = total / d
        normals.append(mean_normal / np.linalg.norm(mean_normal))
    return kappa, zeros, crossings, normals


def main():
    t = np.linspace(0, 2 * math.pi, 120, endpoint=False)
    circle = np.stack([5 * np.cos(t), 5 * np.sin(t), np.zeros_like(t)], axis=1)
    r = 4 + 1.5 * np.cos(2 * t)
    peanut = np.stack([r * np.cos(t) * 1.6, r * np.sin(t), 0.3 * np.sin(3 * t)], axis=1)
    with open(OUT, "w") as f:
        for name, curve, sigma in (("circle", circle, 3.0), ("peanut", peanut, 2.0)):
            kappa, zeros, crossings, normals = scale_space(curve, sigma)
            f.write("case %s %r %d\n" % (name, sigma, len(curve)))
            for p in curve:
                f.write("p %r %r %r\n" % tuple(float(c) for c in p))
            f.write("kappa %s\n" % " ".join(repr(float(k)) for k in kappa))
            f.write("zeros %s\n" % " ".join(str(z) for z in zeros))
            f.write("crossings %s\n" % " ".join(str(c) for c in crossings))
            f.write("normals %s\n" % " ".join("%r %r" % (float(v[0]), float(v[1])) for v in normals))


if __name__ == "__main__":
    main()
