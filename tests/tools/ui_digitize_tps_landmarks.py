#!/usr/bin/python3
"""Missing landmarks placed by a thin-plate spline from five digitized ones.

The template stores every landmark; five of them are digitized in a dataset at
positions that no affine map reaches. scipy's RBFInterpolator with the thin_plate_spline
kernel (r^2 log r, linear polynomial, no smoothing) carries the stored positions of the
five onto the digitized ones; the missing landmarks land at their stored positions
carried through it.

Writes tests/data/ui/digitize/tps_landmarks.txt, one landmark a line:
"anchor name stored_x stored_y digitized_x digitized_y" or
"warped name stored_x stored_y expected_x expected_y"."""
import os
import numpy as np
from scipy.interpolate import RBFInterpolator

anchors = {"A": (0.0, 0.0, 12.0, 8.0), "B": (100.0, 0.0, 125.0, 14.0),
           "C": (0.0, 100.0, 5.0, 118.0), "D": (100.0, 100.0, 131.0, 127.0),
           "E": (50.0, 30.0, 66.0, 41.0)}
missing = {"F": (30.0, 70.0), "G": (120.0, 50.0), "H": (-20.0, 40.0)}

S = np.array([a[:2] for a in anchors.values()])
T = np.array([a[2:] for a in anchors.values()])
spline = RBFInterpolator(S, T, kernel="thin_plate_spline")
warped = spline(np.array(list(missing.values())))

out = os.path.join(os.path.dirname(__file__), "..", "data", "ui", "digitize",
                   "tps_landmarks.txt")
with open(out, "w") as f:
    for name, a in anchors.items():
        f.write("anchor %s %s\n" % (name, " ".join(repr(v) for v in a)))
    for (name, s), w in zip(missing.items(), warped):
        f.write("warped %s %r %r %r %r\n" % (name, s[0], s[1], float(w[0]), float(w[1])))
