#!/usr/bin/python3
"""Writes tests/data/math/sparse_patterns.txt: symmetric sparsity patterns (upper
triangle with the diagonal, rows ascending per column) for the ordering and
factorisation tests. CSparse's results for them come from math_sparse_csparse_reference.c.

Format: "name n" then n lines, line j listing the rows of column j.
Run: /usr/bin/python3 tests/tools/math_sparse_patterns.py
"""
import os
import numpy as np

rng = np.random.default_rng(7)
patterns = []


def add(name, n, edges):
    cols = [{j} for j in range(n)]
    for i, j in edges:
        if i != j:
            cols[max(i, j)].add(min(i, j))
    patterns.append((name, n, [sorted(c) for c in cols]))


def grid2(nx, ny):
    idx = lambda x, y: y * nx + x
    e = []
    for y in range(ny):
        for x in range(nx):
            if x + 1 < nx: e.append((idx(x, y), idx(x + 1, y)))
            if y + 1 < ny: e.append((idx(x, y), idx(x, y + 1)))
    return e


def grid3_27(m):
    idx = lambda x, y, z: (z * m + y) * m + x
    e = []
    for z in range(m):
        for y in range(m):
            for x in range(m):
                for dz in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        for dx in (-1, 0, 1):
                            a, b, c = x + dx, y + dy, z + dz
                            if 0 <= a < m and 0 <= b < m and 0 <= c < m:
                                e.append((idx(x, y, z), idx(a, b, c)))
    return e


def random_edges(n, count):
    return [tuple(rng.integers(0, n, size=2)) for _ in range(count)]


def icosphere_edges(levels):
    t = (1 + 5 ** 0.5) / 2
    verts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
             (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    nverts = len(verts)
    for _ in range(levels):
        mid = {}
        new = []

        def m(a, b):
            nonlocal nverts
            key = (min(a, b), max(a, b))
            if key not in mid:
                mid[key] = nverts
                nverts += 1
            return mid[key]
        for a, b, c in faces:
            ab, bc, ca = m(a, b), m(b, c), m(c, a)
            new += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        faces = new
    e = set()
    for a, b, c in faces:
        e |= {(a, b), (b, c), (c, a)}
    return nverts, sorted(e)


add("empty", 0, [])
add("single", 1, [])
add("pair", 2, [(0, 1)])
add("diagonal", 7, [])
add("tridiagonal", 12, [(i, i + 1) for i in range(11)])
add("arrow", 30, [(0, j) for j in range(1, 30)] + [(j, j + 1) for j in range(1, 29, 3)])
add("grid2d", 144, grid2(12, 12))
add("grid3d27", 216, grid3_27(6))
nv, ie = icosphere_edges(2)
add("icosphere", nv, ie)
add("random60", 60, random_edges(60, 150))
add("random400", 400, random_edges(400, 1400))
# Components, isolated nodes and a clique (supervariables).
comp = [(i, i + 1) for i in range(0, 8)] + [(a, b) for a in range(20, 26) for b in range(20, 26)]
add("components", 30, comp)

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "data", "math", "sparse_patterns.txt")
with open(out, "w") as f:
    for name, n, cols in patterns:
        f.write(f"{name} {n}\n")
        for c in cols:
            f.write(" ".join(str(i) for i in c) + "\n")
print("wrote", os.path.normpath(out))
