"""Reference of the boolean intersection of two coarse spheres (tests/data/mesh/solid/coarse_lens.txt).

The walk's sphere (tests/data/app/objects/openscad_sphere.stl: OpenSCAD, r = 10 mm,
12 fragments) is a convex polyhedron; ten times it in the program's units (radius 1000)
and a copy moved by 500 along x meet in a convex solid: the intersection of the two sets
of face half-spaces. scipy's HalfspaceIntersection and ConvexHull measure it exactly.
The closed form of two balls of radius R, d apart, pi (4R + d)(2R - d)^2 / 12, brackets it
between the balls inscribed in and circumscribed about the polyhedron.
Run from the repository root with /usr/bin/python3.
"""
import math
import re

import numpy as np
from scipy.spatial import ConvexHull, HalfspaceIntersection

STL = "tests/data/app/objects/openscad_sphere.stl"
OUT = "tests/data/mesh/solid/coarse_lens.txt"
SCALE = 100.0  # millimetres to tenths, then ten times
SHIFT = 500.0


def facets():
    text = open(STL).read()
    nums = [float(x) for x in re.findall(r"vertex\s+(\S+)\s+(\S+)\s+(\S+)", text) for x in x]
    pts = np.array(nums).reshape(-1, 3, 3) * SCALE
    return pts


def halfspaces(tris, shift):
    rows = []
    for t in tris:
        a, b, c = t + np.array([shift, 0, 0])
        n = np.cross(b - a, c - a)
        n /= np.linalg.norm(n)
        rows.append([*n, -np.dot(n, a)])  # n . x - n . a <= 0 inside
    return np.array(rows)


def lens(r, d):
    return math.pi * (4 * r + d) * (2 * r - d) ** 2 / 12


def main():
    tris = facets()
    one = halfspaces(tris, 0.0)
    both = np.vstack([one, halfspaces(tris, SHIFT)])
    sphere = ConvexHull(HalfspaceIntersection(one, np.zeros(3)).intersections).volume
    common = ConvexHull(HalfspaceIntersection(both, np.array([SHIFT / 2, 0, 0])).intersections).volume
    inscribed = min(-row[3] for row in one)
    circumscribed = max(np.linalg.norm(p) for t in tris for p in t)
    with open(OUT, "w") as f:
        f.write("# scipy HalfspaceIntersection + ConvexHull: tests/tools/mesh_coarse_lens_reference.py\n")
        f.write(f"sphere_volume {sphere:.6f}\n")
        f.write(f"lens_volume {common:.6f}\n")
        f.write(f"inscribed_radius {inscribed:.6f}\n")
        f.write(f"circumscribed_radius {circumscribed:.6f}\n")
        f.write(f"lens_closed_form_inscribed {lens(inscribed, SHIFT):.6f}\n")
        f.write(f"lens_closed_form_circumscribed {lens(circumscribed, SHIFT):.6f}\n")


if __name__ == "__main__":
    main()
