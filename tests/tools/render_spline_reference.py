#!/usr/bin/python3
"""Reference samples of interpolating cubic splines in chord-length parameter.

Writes tests/data/render/spline/spline_reference.txt from scipy's CubicSpline
(natural, clamped to the unit end chords, periodic). Each case:
  case <name> <ends: 0 relaxed, 1 clamped, 2 cyclic> <step>
  vertices <n>      then n lines x y z
  samples <m>       then m lines x y z
Run: /usr/bin/python3 tests/tools/render_spline_reference.py
"""
import os
import numpy as np
from scipy.interpolate import CubicSpline

CASES = [
    ("relaxed_plane", 0, -4, [(0, 0, 0), (10, 5, 0), (25, 3, 0), (30, 20, 0), (12, 28, 0)]),
    ("relaxed_space_step", 0, 3, [(1, 2, 3), (8, -4, 6), (15, 5, 1), (20, 12, -7)]),
    ("clamped_plane", 1, -5, [(0, 0, 0), (10, 10, 0), (20, 0, 0), (35, 8, 0)]),
    ("cyclic_square", 2, -4, [(0, 0, 0), (20, 0, 0), (20, 15, 0), (0, 15, 0), (0, 0, 0)]),
    ("cyclic_triangle", 2, -3, [(0, 0, 0), (30, 4, 2), (10, 22, -3), (0, 0, 0)]),
]


def parameters(h, step):
    """Sample parameters within one segment of chord h."""
    if step < 0:
        return [j * h / -step for j in range(1, -step)]
    s = h / 4 if h < 4 * step else step
    ts, j = [], 1
    while j <= 1001 and j * s <= h - s / 3:
        ts.append(j * s)
        j += 1
    return ts


def samples(ends, step, pts):
    P = np.array(pts, dtype=float)
    h = np.linalg.norm(np.diff(P, axis=0), axis=1)
    x = np.concatenate([[0.0], np.cumsum(h)])
    if ends == 0:
        bc = "natural"
    elif ends == 1:
        bc = ((1, (P[1] - P[0]) / h[0]), (1, (P[-1] - P[-2]) / h[-1]))
    else:
        bc = "periodic"
    cs = CubicSpline(x, P, bc_type=bc)
    out = []
    for i in range(len(h)):
        out.append(P[i])
        out.extend(cs(x[i] + t) for t in parameters(h[i], step))
    out.append(P[-1])
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "data", "render", "spline", "spline_reference.txt")
    with open(path, "w") as f:
        for name, ends, step, pts in CASES:
            f.write(f"case {name} {ends} {step}\nvertices {len(pts)}\n")
            for p in pts:
                f.write("%.17g %.17g %.17g\n" % tuple(p))
            s = samples(ends, step, pts)
            f.write(f"samples {len(s)}\n")
            for p in s:
                f.write("%.17g %.17g %.17g\n" % tuple(p))


if __name__ == "__main__":
    main()
