#!/usr/bin/python3
"""Reference positions of points placed by a plane thin-plate spline.

scipy's RBFInterpolator with the thin_plate_spline kernel (r^2 log r, linear polynomial,
no smoothing) interpolates the map from the reference landmarks S onto the dataset's
landmarks T; the reference's missing points Q are carried by it.

Writes tests/data/document/tracing/auto_digitize.txt, one case per line:
n q, then S (n x 2), T (n x 2), Q (q x 2), the warped Q (q x 2)."""
import os
import numpy as np
from scipy.interpolate import RBFInterpolator

rng = np.random.default_rng(20261214)
cases = []
S = np.array([[0.0, 0.0], [10.0, 1.0], [12.0, 9.0], [3.0, 11.0], [6.0, 5.0], [8.0, -4.0]])
T = 1.3 * S + rng.normal(0, 0.7, S.shape) + [5.0, -2.0]
Q = np.array([[2.0, 4.0], [14.0, 3.0], [-3.0, 8.0]])
cases.append((S, T, Q))
S = np.array([[52.0, 80.0], [75.0, 84.0], [98.0, 70.0], [110.0, 40.0], [90.0, 12.0],
              [60.0, 5.0], [40.0, 30.0], [70.0, 45.0]])
theta = 0.3
Rot = np.array([[np.cos(theta), -np.sin(theta)], [np.sin(theta), np.cos(theta)]])
T = 0.8 * S @ Rot + rng.normal(0, 4.0, S.shape)
Q = np.array([[80.0, 60.0], [30.0, 90.0]])
cases.append((S, T, Q))

out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "tracing",
                   "auto_digitize.txt")
with open(out, "w") as f:
    for S, T, Q in cases:
        warped = RBFInterpolator(S, T, kernel="thin_plate_spline")(Q)
        values = [len(S), len(Q)] + list(S.ravel()) + list(T.ravel()) + list(Q.ravel())
        values += list(warped.ravel())
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
