#!/usr/bin/python3
"""Reference convex hulls from scipy.spatial.ConvexHull (Qhull).

Writes tests/data/math/geometry_hull.txt: for each point set a line
"points x y z ...", a line "faces i j k ..." of the hull's triangles as sorted
indices into that set, and a line "volume v". The sets are in general position,
so the triangulation is unique. Run: /usr/bin/python3 <this file>.
"""
import os
import numpy as np
from scipy.spatial import ConvexHull

rng = np.random.default_rng(3)
sets = [
    rng.normal(size=(40, 3)),                                  # blob: many interior points
    np.vstack([rng.normal(size=(25, 3)) / 1.0, rng.uniform(-0.2, 0.2, size=(10, 3))]),
    (lambda v: v / np.linalg.norm(v, axis=1)[:, None])(rng.normal(size=(60, 3))),  # all on a sphere
]
out = []
for pts in sets:
    hull = ConvexHull(pts)
    faces = sorted(tuple(sorted(int(i) for i in s)) for s in hull.simplices)
    out.append("points " + " ".join(repr(float(v)) for v in pts.ravel()))
    out.append("faces " + " ".join(str(i) for f in faces for i in f))
    out.append("volume " + repr(float(hull.volume)))

path = os.path.join(os.path.dirname(__file__), "..", "data", "math", "geometry_hull.txt")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
