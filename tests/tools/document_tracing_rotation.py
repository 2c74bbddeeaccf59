#!/usr/bin/python3
"""Reference rotations for the movement tests: points turned about axes through centres,
computed with scipy's Rotation. Writes tests/data/document/tracing/rotations.txt, one case
per line: centre (3), axis direction (3), angle, point (3), rotated point (3)."""
import os
import numpy as np
from scipy.spatial.transform import Rotation

cases = [
    ((1.0, 2.0, 3.0), (1.0, 1.0, 1.0), 0.7, (4.0, -1.0, 2.0)),
    ((0.0, 0.0, 0.0), (0.0, 0.0, 1.0), 1.2, (3.0, 4.0, 5.0)),
    ((-5.0, 2.5, 0.0), (0.2, -0.9, 0.4), -2.1, (10.0, 0.0, -3.0)),
    ((2.0, 2.0, 2.0), (1.0, 0.0, 0.0), 3.0, (2.0, 5.0, 7.0)),
]
out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "tracing", "rotations.txt")
with open(out, "w") as f:
    for centre, axis, angle, point in cases:
        u = np.array(axis) / np.linalg.norm(axis)
        # The movement turns row vectors p -> p.M: counter-clockwise about the axis as
        # seen from its tip, the same sense as scipy's rotation vector.
        r = Rotation.from_rotvec(u * angle)
        p = r.apply(np.array(point) - np.array(centre)) + np.array(centre)
        values = list(centre) + list(axis) + [angle] + list(point) + list(p)
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
