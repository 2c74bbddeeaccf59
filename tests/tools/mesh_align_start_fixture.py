#!/usr/bin/python3
"""The mesh of the Align Meshes window's starting-position test (tests/app/display3d).

Writes tests/data/mesh/compare/arms.off: an icosphere of 2562 vertices pushed out into three
arms of different lengths along three skew directions, so that no turn maps it onto itself
and ICP locks on from far off. The blob of mesh_compare_references.py is too round for that:
plain ICP does not bring it back from a 30 degree turn.

Prints, as the check behind the test's settings, the mean vertex gap after 45 steps of
point-to-point ICP (every vertex, every pair kept, scipy's exact nearest vertex, SVD fit) from turns about
an oblique axis through the box centre: back to 0 from up to 45 degrees, stuck from 150.
Needs (reference only): python3-numpy, python3-scipy.
"""
import os

import numpy as np
from scipy.spatial import cKDTree

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mesh", "compare")


def icosphere(level):
    t = (1 + 5 ** 0.5) / 2
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
         (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
         (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
         (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    v = [np.array(p, float) / np.linalg.norm(p) for p in v]
    for _ in range(level):
        cache, nf = {}, []

        def mid(a, b):
            key = (min(a, b), max(a, b))
            if key not in cache:
                m = v[a] + v[b]
                v.append(m / np.linalg.norm(m))
                cache[key] = len(v) - 1
            return cache[key]

        for a, b, c in f:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            nf += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        f = nf
    return np.array(v), np.array(f, np.int64)


def arms():
    u, f = icosphere(4)
    dirs = np.array([[1, 0.2, 0.1], [-0.3, 1, 0.2], [0.1, -0.4, 1.0]])
    dirs /= np.linalg.norm(dirs, axis=1)[:, None]
    r = 30.0 + sum(length * np.clip(u @ d, 0, 1) ** 6 for length, d in zip((45, 30, 20), dirs))
    return (u * r[:, None]).astype(np.float32).astype(np.float64), f


def rotation(axis, degrees):
    a = np.array(axis, float) / np.linalg.norm(axis)
    k = np.array([[0, -a[2], a[1]], [a[2], 0, -a[0]], [-a[1], a[0], 0]])
    angle = np.radians(degrees)
    return np.eye(3) + np.sin(angle) * k + (1 - np.cos(angle)) * k @ k


def icp_gap(v, degrees, steps=45):
    c = (v.min(0) + v.max(0)) / 2
    s = (v - c) @ rotation((1, -2, 2), degrees).T + c
    tree = cKDTree(v)
    for _ in range(steps):
        _, j = tree.query(s)
        t = v[j]
        ms, mt = s.mean(0), t.mean(0)
        u, _, vt = np.linalg.svd((s - ms).T @ (t - mt))
        r = vt.T @ np.diag([1, 1, np.sign(np.linalg.det(vt.T @ u.T))]) @ u.T
        s = (s - ms) @ r.T + mt
    return np.linalg.norm(s - v, axis=1).mean()


def main():
    v, f = arms()
    with open(os.path.join(OUT, "arms.off"), "w") as out:
        out.write("OFF\n%d %d 0\n" % (len(v), len(f)))
        for p in v:
            out.write("%.9g %.9g %.9g\n" % tuple(p))
        for t in f:
            out.write("3 %d %d %d\n" % tuple(t))
    for degrees in (30, 45, 150):
        print("turned %3d degrees: mean gap after ICP %.4g" % (degrees, icp_gap(v, degrees)))


if __name__ == "__main__":
    main()
