#!/usr/bin/python3
"""Reference Delaunay triangulations from scipy.spatial.Delaunay (Qhull).

Writes tests/data/math/geometry_delaunay.txt: for each point set a line
"points x y ..." and a line "triangles i j k ..." of its triangles as sorted
indices, the triangles sorted. The sets are in general position, so the
triangulation is unique. Run: /usr/bin/python3 <this file>.
With "bench" as argument it instead times scipy on the 100,000 uniform points
that bench/math/delaunay_bench.cpp triangulates (the same SplitMix64 sequence).
Also lines "incircle ax ay bx by cx cy dx dy sign" with the exact sign of the
in-circle determinant (rational arithmetic) for nearly co-circular points.
"""
import math
import os
import sys
import time
import numpy as np
from fractions import Fraction
from scipy.spatial import Delaunay


def incircle_sign(a, b, c, d):
    rows = [[Fraction(p[0]) - Fraction(d[0]), Fraction(p[1]) - Fraction(d[1])] for p in (a, b, c)]
    m = [[x, y, x * x + y * y] for x, y in rows]
    det = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
           - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))
    return (det > 0) - (det < 0)


def incircle_cases(rng):
    cases = []
    for k in range(40):
        # Four points on a circle far from the origin, the last nudged by a few ulps.
        cx, cy, r = 1e6 * rng.uniform(), 1e6 * rng.uniform(), 10 ** rng.uniform(-3, 3)
        ang = sorted(rng.uniform(0, 2 * math.pi, size=4))
        pts = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in ang]
        d = pts[3]
        steps = int(rng.integers(-3, 4))
        dx = d[0]
        for _ in range(abs(steps)):
            dx = math.nextafter(dx, math.inf if steps > 0 else -math.inf)
        pts[3] = (dx, d[1])
        cases.append(pts)
    return cases

def splitmix_uniform(count, state=1):
    mask = (1 << 64) - 1
    out = []
    for _ in range(count):
        state = (state + 0x9E3779B97F4A7C15) & mask
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & mask
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & mask
        z ^= z >> 31
        out.append((z >> 11) / 2.0**53)
    return out


if len(sys.argv) > 1 and sys.argv[1] == "bench":
    pts = np.array(splitmix_uniform(200000)).reshape(100000, 2)
    best = min((lambda t0: (Delaunay(pts), time.perf_counter() - t0)[1])(time.perf_counter())
               for _ in range(5))
    print(f"scipy Delaunay, 100,000 uniform points: {best * 1000:.1f} ms")
    sys.exit(0)

rng = np.random.default_rng(7)
sets = [
    rng.uniform(size=(12, 2)),
    rng.normal(size=(200, 2)),
    np.vstack([rng.normal(scale=0.01, size=(150, 2)), rng.uniform(-5, 5, size=(150, 2))]),
    rng.uniform(size=(1000, 2)) * [1000.0, 1.0],  # stretched
]
out = []
for pts in sets:
    tri = Delaunay(pts)
    faces = sorted(tuple(sorted(int(i) for i in s)) for s in tri.simplices)
    out.append("points " + " ".join(repr(float(v)) for v in pts.ravel()))
    out.append("triangles " + " ".join(str(i) for f in faces for i in f))

for pts in incircle_cases(rng):
    vals = [v for p in pts for v in p]
    out.append("incircle " + " ".join(repr(float(v)) for v in vals) + " " + str(incircle_sign(*pts)))

path = os.path.join(os.path.dirname(__file__), "..", "data", "math", "geometry_delaunay.txt")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
