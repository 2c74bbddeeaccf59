#!/usr/bin/python3
"""Reference fits of a point set onto found edge positions by a similarity transform.

scipy.spatial.procrustes(found, shape) centres and scales both to unit size and fits the
shape onto the found points by rotation and scaling; undoing the standardisation of the
found points gives the least-squares similarity image of the shape in tracing units.

Writes tests/data/ui/digitize/similarity_fit.txt, one case per line:
n, then the shape (n x 2), the found points (n x 2), the fitted shape (n x 2)."""
import os
import numpy as np
from scipy.spatial import procrustes


def turned(points, degrees, scale, shift):
    t = np.radians(degrees)
    rot = np.array([[np.cos(t), np.sin(t)], [-np.sin(t), np.cos(t)]])
    return scale * points @ rot + shift


rng = np.random.default_rng(20261214)
outline = np.array([[100.0, 40.0], [160.0, 55.0], [190.0, 120.0], [150.0, 180.0],
                    [90.0, 170.0], [60.0, 110.0]])
cases = [
    # a small turn and shift with noise
    (outline, turned(outline, 12.0, 1.1, [15.0, -8.0]) + rng.normal(0, 1.5, outline.shape)),
    # turned more than a right angle: the fit must not end half a turn off
    (outline, turned(outline, 150.0, 0.9, [40.0, 30.0])),
    # exactly a right angle, where the cosine term of the fit vanishes
    (outline, turned(outline, 90.0, 1.0, [0.0, 0.0])),
    # points at negative x
    (outline - [200.0, 0.0], turned(outline - [200.0, 0.0], -25.0, 1.2, [-30.0, 12.0])
     + rng.normal(0, 1.0, outline.shape)),
    # far from the origin, where integer products of the offsets would overflow
    (outline * 300.0 + [4.0e6, 3.0e6], turned(outline * 300.0, 7.0, 1.0, [4.1e6, 2.9e6])),
]

out = os.path.join(os.path.dirname(__file__), "..", "data", "ui", "digitize",
                   "similarity_fit.txt")
with open(out, "w") as f:
    for shape, found in cases:
        mtx1, mtx2, _ = procrustes(found, shape)
        centre = found.mean(axis=0)
        size = np.linalg.norm(found - centre)
        fitted = mtx2 * size + centre
        values = [len(shape)] + list(shape.ravel()) + list(found.ravel()) + list(fitted.ravel())
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
