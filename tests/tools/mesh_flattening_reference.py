#!/usr/bin/python3
"""Reference figures of the flattening tests, computed with numpy and scipy.sparse.

The upper half (triangles whose centroid lies above z = 0) of the OpenSCAD sphere of
tests/data/app/objects is written as an OBJ patch. From that OBJ alone scipy assembles the
cotangent Laplacian (half the cotangents of the opposite angles per edge, plus 1e-8 on the
diagonal) in the interior-first, boundary-order numbering, and flattens the patch by the
boundary first method with zero boundary scale factors, every system solved directly by
scipy.sparse.linalg.spsolve. Writes, into tests/data/mesh/flattening:
  hemisphere_patch.obj      the patch
  hemisphere_laplacian.txt  "i j value" for every stored entry i <= j of the matrix
  hemisphere_flat.txt       "x y" of every vertex after flattening

Run: /usr/bin/python3 tests/tools/mesh_flattening_reference.py
"""
import math
import os

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
OUT = os.path.join(DATA, "mesh", "flattening")


def read_stl(path):
    tris = []
    corners = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "vertex":
                corners.append(tuple(float(w) for w in words[1:4]))
                if len(corners) == 3:
                    tris.append(corners)
                    corners = []
    return tris


def weld(tris):
    index = {}
    points = []
    faces = []
    for tri in tris:
        face = []
        for p in tri:
            if p not in index:
                index[p] = len(points)
                points.append(p)
            face.append(index[p])
        faces.append(face)
    return np.array(points), faces


def write_obj(path, points, faces):
    with open(path, "w") as f:
        for p in points:
            f.write("v %.6f %.6f %.6f\n" % tuple(p))
        for a, b, c in faces:
            f.write("f %d %d %d\n" % (a + 1, b + 1, c + 1))


def read_obj(path):
    points, faces = [], []
    with open(path) as f:
        for line in f:
            w = line.split()
            if w and w[0] == "v":
                points.append([float(x) for x in w[1:4]])
            elif w and w[0] == "f":
                faces.append([int(x) - 1 for x in w[1:4]])
    return np.array(points, dtype=float), faces


def angle(p, q, r):
    """Angle at q between q->p and q->r."""
    u, w = p - q, r - q
    d = np.dot(u, u) * np.dot(w, w)
    if d == 0:
        return 0.0
    return math.acos(max(-1.0, min(1.0, np.dot(u, w) / math.sqrt(d))))


def flatten(points, faces):
    n = len(points)
    # Half-edges: (tail, head) of each side of each face, in the face's winding.
    half = {}
    for f in faces:
        for k in range(3):
            half[(f[k], f[(k + 1) % 3])] = f
    open_edges = [(a, b) for (a, b) in half if (b, a) not in half]
    nxt = {a: b for (a, b) in open_edges}
    # Walking order from the lowest-numbered open half-edge; our half-edge numbering puts
    # face t's sides at 3t..3t+2 as (c->a, a->b, b->c), the lowest open one is found below.
    order = []
    for t, f in enumerate(faces):
        for k, (a, b) in enumerate(((f[2], f[0]), (f[0], f[1]), (f[1], f[2]))):
            if (b, a) not in half:
                order.append((3 * t + k, a, b))
    _, a0, b0 = min(order)
    loop = [(a0, b0)]
    while loop[-1][1] != a0:
        tail = loop[-1][1]
        loop.append((tail, nxt[tail]))
    nb = len(loop)
    boundary = [loop[nb - 1 - j][1] for j in range(nb)]
    on_b = set(boundary)
    interior = [v for v in range(n) if v not in on_b]
    ni = len(interior)
    index = {}
    for i, v in enumerate(interior):
        index[v] = i
    for j, v in enumerate(boundary):
        index[v] = ni + j

    # Centre and scale into the unit ball, as the flattening does before solving.
    c = points.mean(axis=0)
    p = points - c
    s = max(1.0, np.sqrt((p * p).sum(axis=1)).max())
    p = p / s

    rows, cols, vals = [], [], []
    angle_sum = np.zeros(n)
    for f in faces:
        for k in range(3):
            a, b, o = f[k], f[(k + 1) % 3], f[(k + 2) % 3]
            al = angle(p[a], p[o], p[b])
            angle_sum[index[o]] += al
            w = 1.0 / math.tan(al) / 2
            i, j = index[a], index[b]
            rows += [i, j, i, j]
            cols += [i, j, j, i]
            vals += [w, w, -w, -w]
    A = sp.coo_matrix((vals, (rows, cols)), shape=(n, n)).tocsc() + 1e-8 * sp.identity(n, format="csc")
    K = 2 * math.pi - angle_sum[:ni]
    k = math.pi - angle_sum[ni:]
    ell = np.array([np.linalg.norm(p[loop[nb - 1 - j][0]] - p[loop[nb - 1 - j][1]]) for j in range(nb)])

    Aii = A[:ni, :ni].tocsc()
    Aib = A[:ni, ni:]
    Abi = A[ni:, :ni]
    u = spla.spsolve(Aii, -K)
    kt = k + Abi @ u
    phi = np.cumsum(kt)
    T = np.vstack([np.cos(phi), np.sin(phi)])
    D = np.diag(ell)
    M = T @ D @ T.T
    lt = ell - D @ T.T @ np.linalg.solve(M, T @ ell)
    P = np.zeros((nb, 2))
    for j in range(nb - 1):
        P[j + 1] = P[j] + lt[j] * T[:, j]
    xb = P[:, 0]
    xi = spla.spsolve(Aii, -(Aib @ xb))
    X = np.concatenate([xi, xb])
    h = np.zeros(n)
    for j in range(nb):
        h[ni + j] = (xb[(j - 1) % nb] - xb[(j + 1) % nb]) / 2
    Y = spla.spsolve(A, h)
    x = np.array([X[index[v]] * s for v in range(n)])
    y = np.array([-Y[index[v]] * s for v in range(n)])

    def area3(q):
        return sum(np.linalg.norm(np.cross(q[f[1]] - q[f[0]], q[f[2]] - q[f[0]])) / 2 for f in faces)

    flat = np.column_stack([x, y, np.zeros(n)])
    x *= math.sqrt(area3(points) / area3(flat))
    y *= math.sqrt(area3(points) / area3(flat))
    x -= x.mean()
    y -= y.mean()
    upper = sp.triu(A).tocoo()
    return upper, x, y


def main():
    os.makedirs(OUT, exist_ok=True)
    tris = read_stl(os.path.join(DATA, "app", "objects", "openscad_sphere.stl"))
    upper = [t for t in tris if sum(c[2] for c in t) / 3 > 0]
    points, faces = weld(upper)
    obj = os.path.join(OUT, "hemisphere_patch.obj")
    write_obj(obj, points, faces)
    points, faces = read_obj(obj)
    laplacian, x, y = flatten(points, faces)
    with open(os.path.join(OUT, "hemisphere_laplacian.txt"), "w") as f:
        for i, j, v in sorted(zip(laplacian.row, laplacian.col, laplacian.data)):
            f.write("%d %d %.17g\n" % (i, j, v))
    with open(os.path.join(OUT, "hemisphere_flat.txt"), "w") as f:
        for a, b in zip(x, y):
            f.write("%.17g %.17g\n" % (a, b))


if __name__ == "__main__":
    main()
