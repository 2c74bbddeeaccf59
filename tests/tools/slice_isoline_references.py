#!/usr/bin/python3
"""Reference crossings of the threshold isolines of a volume slice (tests/volume/render),
computed with skimage.measure.find_contours on slice z = 12 of the anatomical fixture
(tests/data/volume/render/anatomical.raw, written by volume_render_references.py).

The level is the threshold as the program compares it: 9000 + 0.01 as a Single. Every
contour vertex lies on a grid edge whose ends straddle the level, whatever the contour's
choice at saddle cells, so the set of vertices is the set of edge crossings.
Written: tests/data/volume/render/anatomical_isolines_z12.txt, one "x y" a line (voxel
indices, x the column), sorted.
Run: /usr/bin/python3 tests/tools/slice_isoline_references.py
"""
import os

import numpy as np
from skimage import measure

HERE = os.path.dirname(__file__)
DATA = os.path.join(HERE, "..", "data", "volume", "render")
NX, NY, NZ, SLICE, THRESHOLD = 33, 41, 25, 12, 9000

volume = np.fromfile(os.path.join(DATA, "anatomical.raw"), "<u2").reshape(NZ, NY, NX)
level = float(np.float32(THRESHOLD + 0.01))
points = set()
for contour in measure.find_contours(volume[SLICE].astype(np.float64), level):
    for row, col in contour:
        points.add((round(col, 6), round(row, 6)))
with open(os.path.join(DATA, "anatomical_isolines_z12.txt"), "w") as out:
    for x, y in sorted(points):
        out.write(f"{x:.6f} {y:.6f}\n")
