#!/usr/bin/python3
"""The shape model of a triangle and the z-scores of two triangles on it, with numpy, for
the "Move 2D" and "Shape from Numbers" window tests (tests/app/shell/main_form_shape_tools_test.cpp).

The consensus is the equilateral triangle of unit centroid size; the two components span
the null space of its translations, rotation and scaling (the tangent plane of shape
space). A triangle's standardized score on a component is the component's loading times
the residual of the triangle, centred, scaled to unit size and rotated onto the
consensus by least squares, divided by the component's standard deviation.

Writes tests/data/stats/shape_tools.txt in the named-matrix form of stats_reference.h.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "stats", "shape_tools.txt")

VARIANCES = np.array([0.01, 0.0025])
# The triangles of the tests, S, N, Ar in template units (a tenth of a millimetre).
TRIANGLES = {
    "case1": [[0, 0], [700, 0], [200, 400]],
    "case2": [[0, 0], [600, 0], [300, 600]],
}


def consensus():
    c = np.array([[-0.5, -np.sqrt(3) / 6], [0.5, -np.sqrt(3) / 6], [0, np.sqrt(3) / 3]])
    c -= c.mean(0)
    return c / np.sqrt((c ** 2).sum())


def components(c):
    v = c.flatten()
    tx = np.tile([1.0, 0.0], 3)
    ty = np.tile([0.0, 1.0], 3)
    r = np.array([[-p[1], p[0]] for p in c]).flatten()
    _, _, vt = np.linalg.svd(np.array([v, tx, ty, r]))
    return vt[4:]  # rows: the two components


def residual(x, c):
    x = np.asarray(x, float)
    x = x - x.mean(0)
    x /= np.sqrt((x ** 2).sum())
    u, _, vt = np.linalg.svd(x.T @ c)
    d = np.sign(np.linalg.det(u @ vt))
    rot = u @ np.diag([1, d]) @ vt
    return (x @ rot - c).flatten()


def block(name, rows):
    rows = np.atleast_2d(rows)
    lines = ["%s %d %d" % (name, rows.shape[0], rows.shape[1])]
    lines += [" ".join(repr(float(v)) for v in row) for row in rows]
    return "\n".join(lines)


def main():
    c = consensus()
    pcs = components(c)
    blocks = [block("consensus", c.flatten()), block("loadings", pcs.T), block("variances", VARIANCES)]
    for name, tri in TRIANGLES.items():
        z = pcs @ residual(tri, c) / np.sqrt(VARIANCES)
        blocks.append(block(name + "_z", z))
    with open(OUT, "w") as f:
        f.write("\n".join(blocks) + "\n")


if __name__ == "__main__":
    main()
