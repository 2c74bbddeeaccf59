#!/usr/bin/python3
"""Reference values for the geometric construction tests, computed with numpy by methods
other than the program's: least squares for the closest points of two lines, a 2x2 system
in the plane of three points for their circle, polynomial roots for a line through a
sphere, and singular value decompositions for best-fit lines, planes and principal axes.

Writes tests/data/document/construct/<name>.txt, one case per line, numbers separated by
blanks; the layout of each file is given in its first line, which starts with '#'."""
import os
import numpy as np

out_dir = os.path.join(os.path.dirname(__file__), "..", "data", "document", "construct")
os.makedirs(out_dir, exist_ok=True)
rng = np.random.default_rng(20261213)


def write(name, header, rows):
    with open(os.path.join(out_dir, name + ".txt"), "w") as f:
        f.write("# " + header + "\n")
        for row in rows:
            f.write(" ".join(repr(float(v)) for v in row) + "\n")


def rand3(scale=100.0):
    return rng.uniform(-scale, scale, 3)


# Closest points of two skew lines: minimise |A + s u - (C + t v)| by least squares.
rows = []
for _ in range(5):
    a, b, c, d = rand3(), rand3(), rand3(), rand3()
    u, v = b - a, d - c
    (s, t), *_ = np.linalg.lstsq(np.column_stack([u, -v]), c - a, rcond=None)
    p1, p2 = a + s * u, c + t * v
    rows.append([*a, *b, *c, *d, *((p1 + p2) / 2), np.linalg.norm(p1 - p2), t])
write("skew_lines", "A B C D midpoint gap t(on CD)", rows)

# Circle through three points: centre = A + al (B - A) + be (C - A), equidistant.
rows = []
for _ in range(5):
    a, b, c = rand3(), rand3(), rand3()
    e1, e2 = b - a, c - a
    m = np.array([[e1 @ e1, e1 @ e2], [e1 @ e2, e2 @ e2]])
    al, be = np.linalg.solve(m, 0.5 * np.array([e1 @ e1, e2 @ e2]))
    rows.append([*a, *b, *c, *(a + al * e1 + be * e2)])
write("circle_centres", "A B C centre", rows)

# Line A -> B through the sphere about C through R: the larger root of |A + s u - C| = r.
rows = []
while len(rows) < 5:
    centre, on_sphere = rand3(20), rand3(20)
    a, b = rand3(40), rand3(40)
    u, r = b - a, np.linalg.norm(on_sphere - centre)
    roots = np.roots([u @ u, 2 * u @ (a - centre), (a - centre) @ (a - centre) - r * r])
    if np.iscomplexobj(roots) and np.any(np.abs(roots.imag) > 0):
        continue
    rows.append([*centre, *on_sphere, *a, *b, *(a + max(roots.real) * u)])
write("sphere_lines", "C R A B intersection", rows)

# Best-fit line, plane and principal axis of a noisy 3D point cloud, and a point P.
rows = []
for count in (4, 7, 12):
    base, axis = rand3(50), rand3(1)
    side = np.cross(axis, rand3(1))
    pts = [base + s * axis * 30 + q * side * 10 + rng.normal(0, 0.5, 3)
           for s, q in zip(rng.uniform(-1, 1, count), rng.uniform(-1, 1, count))]
    pts = np.array(pts)
    p = rand3(60)
    m = pts.mean(axis=0)
    _, _, vt = np.linalg.svd(pts - m)
    line_foot = m + ((p - m) @ vt[0]) * vt[0]
    normal = vt[2] if (p - m) @ vt[2] >= 0 else -vt[2]
    plane_foot = p - ((p - m) @ normal) * normal
    axis_foot = m + ((p - m) @ normal) * normal
    rows.append([count, *p, *line_foot, *vt[0], *normal, *plane_foot, *axis_foot,
                 *pts.flatten()])
write("best_fits", "count P lineFoot axis1 normal(to P) planeFoot normalAxisFoot points...",
      rows)
