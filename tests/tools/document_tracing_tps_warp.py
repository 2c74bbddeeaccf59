#!/usr/bin/python3
"""Reference positions of points warped part of the way by a thin-plate spline.

The spline carries the reference record's fixed landmarks S onto the record's own T; an
affected reference point p lands at p + amount * (spline(p) - p). scipy's RBFInterpolator
computes the spline: in the plane the thin_plate_spline kernel (r^2 log r), in space the
linear kernel (a multiple of r) with a linear polynomial, no smoothing in either.

Writes tests/data/document/tracing/tps_warp.txt, one case per line:
dims n q amount, then S (n x dims), T (n x dims), Q (q x dims), the warped Q (q x dims)."""
import os
import numpy as np
from scipy.interpolate import RBFInterpolator

rng = np.random.default_rng(20261214)
cases = []
S = np.array([[0.0, 0.0], [10.0, 1.0], [12.0, 9.0], [3.0, 11.0], [6.0, 5.0], [8.0, -4.0]])
T = 1.2 * S + rng.normal(0, 0.8, S.shape) + [4.0, -3.0]
Q = np.array([[2.0, 4.0], [14.0, 3.0], [-3.0, 8.0], [6.0, 5.0]])
cases.append((2, S, T, Q, 1.0))
cases.append((2, S, T, Q, 0.4))
S3 = np.array([[0.0, 0.0, 0.0], [10.0, 0.0, 1.0], [0.0, 10.0, 2.0], [0.0, 0.0, 10.0],
               [7.0, 6.0, 5.0], [3.0, 8.0, -4.0]])
T3 = S3 @ np.array([[0.9, 0.2, 0.0], [-0.1, 1.1, 0.1], [0.0, 0.1, 1.0]])
T3 += rng.normal(0, 0.6, S3.shape)
Q3 = np.array([[5.0, 5.0, 5.0], [-2.0, 4.0, 1.0]])
cases.append((3, S3, T3, Q3, 0.75))

out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "tracing",
                   "tps_warp.txt")
with open(out, "w") as f:
    for dims, S, T, Q, amount in cases:
        if dims == 2:
            spline = RBFInterpolator(S, T, kernel="thin_plate_spline")
        else:
            spline = RBFInterpolator(S, T, kernel="linear", degree=1)
        warped = Q + amount * (spline(Q) - Q)
        values = [dims, len(S), len(Q), amount] + list(S.ravel()) + list(T.ravel())
        values += list(Q.ravel()) + list(warped.ravel())
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
