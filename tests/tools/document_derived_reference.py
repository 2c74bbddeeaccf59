#!/usr/bin/python3
"""Reference positions of derived points of the point kinds, computed with numpy by
methods other than the program's: least squares for feet of perpendiculars and for the
closest points of two lines, polynomial roots for a line through a sphere, a Gram system
in the plane of three points for their circle, and arctan2 for line directions.

Writes tests/data/document/derived/point_kinds.txt: one case per line, numbers separated
by blanks: the kinds-table row, aux1 aux2 aux3 as stored, the five reference points
(x y z each; slots beyond the kind's are zeros), then the expected x y z."""
import os
import numpy as np

out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "derived", "point_kinds.txt")
os.makedirs(os.path.dirname(out), exist_ok=True)
rng = np.random.default_rng(20261213)
UNITS = 10.0  # coordinate units per millimetre


def r3():
    return rng.uniform(-200.0, 200.0, 3)


def r2():
    return np.array([*rng.uniform(-200.0, 200.0, 2), 0.0])


def foot(p, a, b):
    t = np.linalg.lstsq((b - a).reshape(3, 1), p - a, rcond=None)[0][0]
    return a + t * (b - a)


def line_closest_midpoint(a, b, c, d):
    st = np.linalg.lstsq(np.column_stack([b - a, -(d - c)]), c - a, rcond=None)[0]
    return ((a + st[0] * (b - a)) + (c + st[1] * (d - c))) / 2


def sphere_line(c, r, a, b):
    u = b - a
    radius2 = np.dot(r - c, r - c)
    w = a - c
    roots = np.roots([np.dot(u, u), 2 * np.dot(u, w), np.dot(w, w) - radius2])
    return a + max(roots.real) * u


def circle_centre(a, b, c):
    u, v = b - a, c - a
    gram = np.array([[u @ u, u @ v], [u @ v, v @ v]])
    k = np.linalg.solve(gram, [u @ u / 2, v @ v / 2])
    return a + k[0] * u + k[1] * v


def screen_angle(a, b):
    # Counter-clockwise on the screen with y running down, in [0, 2 pi).
    return np.arctan2(-(b[1] - a[1]), b[0] - a[0]) % (2 * np.pi)


def turn(p, centre, theta):
    d = p - centre
    return np.array([centre[0] + d[0] * np.cos(theta) - d[1] * np.sin(theta),
                     centre[1] + d[0] * np.sin(theta) + d[1] * np.cos(theta), 0.0])


rows = []


def case(row, aux, pts, expected):
    pts = list(pts) + [np.zeros(3)] * (5 - len(pts))
    rows.append([row, *aux, *np.concatenate(pts), *expected])


for _ in range(3):
    a, b = r3(), r3()
    case(1, (0, 0, 0), [a, b], (a + b) / 2)                                   # Midpoint
    p, a, b = r3(), r3(), r3()
    case(2, (0, 0, 0), [p, a, b], foot(p, a, b))                              # Projection
    a, b, c, d = r3(), r3(), r3(), r3()
    case(3, (0, 0, 0), [a, b, c, d], line_closest_midpoint(a, b, c, d))       # Intersection
    r1, r2_ = r2(), r2()
    deg = rng.uniform(-180, 180)
    case(4, (deg * UNITS, 0, 0), [r1, r2_], turn(r2_, r1, np.radians(deg)))   # Sweep Angle
    c = r3()
    r = c + rng.uniform(50, 100, 3)
    a = c + rng.uniform(-20, 20, 3)
    b = a + r3()
    case(5, (0, 0, 0), [c, r, a, b], sphere_line(c, r, a, b))                 # Circle Intersection
    a, b, p = r3(), r3(), r3()
    dl = rng.uniform(-100, 100)
    case(6, (dl, 0, 0), [a, b, p], p + (b - a) / np.linalg.norm(b - a) * dl)  # Extension
    f = foot(p, a, b)
    case(7, (dl, 0, 0), [a, b, p], p + (f - p) / np.linalg.norm(f - p) * dl)  # Perpendicular
    a, b, c = r3(), r3(), r3()
    case(12, (0, 0, 0), [a, b, c], circle_centre(a, b, c))                    # Circle (3point)
    a, b, c, d = r2(), r2(), r2(), r2()
    i = line_closest_midpoint(a, b, c, d)
    half = (screen_angle(a, b) - screen_angle(c, d) + np.pi) % (2 * np.pi) - np.pi
    case(13, (0, 0, 0), [a, b, c, d], turn(b, i, half / 2))                   # Angle Bisector
    p, a, b = r3(), r3(), r3()
    case(17, (0, 0, 0), [p, a, b], 2 * foot(p, a, b) - p)                     # Mirror
    a, b = r3(), r3()
    pct = rng.uniform(-50, 150)
    case(18, (0, pct * UNITS, 0), [a, b], a + (b - a) * pct / 100)            # Interpolation
    a, b, c, d, p = r3(), r3(), r3(), r3(), r3()
    n = np.cross(b - a, d - c)
    dl = rng.uniform(-100, 100)
    case(30, (dl, 0, 0), [a, b, c, d, p], p + n / np.linalg.norm(n) * dl)     # Cross Product

with open(out, "w") as fh:
    for row in rows:
        fh.write(" ".join(repr(float(v)) for v in row) + "\n")
