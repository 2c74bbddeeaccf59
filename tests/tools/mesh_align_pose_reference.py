#!/usr/bin/env python3
"""The matrix the object-position dialog copies for a pose, computed by numpy.

Writes tests/data/mesh/compare/pose_rz30_t123.txt: an object turned by 30 degrees
counter-clockwise about the world z axis and placed at (1, 2, 3) mm, as the 16 elements
of its row-vector matrix (p' = p*M) in storage order, the translation in millimetres.
The dialog's "Copy Matrix" text, split at its tabs, must give these numbers.
Needs (reference only): python3-numpy.
"""
import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mesh", "compare")

a = np.radians(30.0)
column = np.array([[np.cos(a), -np.sin(a), 0.0], [np.sin(a), np.cos(a), 0.0], [0.0, 0.0, 1.0]])
m = np.eye(4)
m[:3, :3] = column.T  # row vectors: the transpose of the column-vector rotation
m[3, :3] = [1.0, 2.0, 3.0]
text = "\t".join("%.15g" % x for x in m.ravel())
# The copy is one tab-separated line; numpy reads it back as the matrix.
assert np.allclose(np.array(text.split("\t"), float).reshape(4, 4), m)
with open(os.path.join(OUT, "pose_rz30_t123.txt"), "w") as out:
    out.write("# Rz(30 deg) then (1, 2, 3) mm, row-vector matrix in storage order, one line\n")
    out.write(text.replace("\t", " ") + "\n")
