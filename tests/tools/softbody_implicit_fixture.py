#!/usr/bin/python3
"""Reference for the implicit soft-body step: a small beam of tetrahedra as a .tet file,
its stiffness over the free particles' coordinates assembled with scipy.sparse from the
textbook element matrix V * B^T D B (shape-function gradients from the inverse of the
corner matrix, isotropic D from E = 1 and nu = float32(0.45)), and the displacements
solved directly (scipy.sparse.linalg.spsolve) for the pull force (-3, 0, -7) on every
free particle.

Writes tests/data/softbody/beam_small.tet and beam_small_system.txt ("n nnz", then the
non-zero entries "row col value" in row order, then the n displacements).
Run: /usr/bin/python3 tests/tools/softbody_implicit_fixture.py
"""
import os

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "softbody")
NX, NY, NZ = 4, 2, 2
CELL = 1.0  # file units (internal units are ten times these)
FORCE = np.array([-3.0, 0.0, -7.0])
KUHN = [(0, 1, 3, 7), (0, 1, 5, 7), (0, 2, 3, 7), (0, 2, 6, 7), (0, 4, 5, 7), (0, 4, 6, 7)]


def node(i, j, k):
    return (k * (NY + 1) + j) * (NX + 1) + i


def build():
    pts = []
    for k in range(NZ + 1):
        for j in range(NY + 1):
            for i in range(NX + 1):
                pts.append((i * CELL, j * CELL, k * CELL + 3.0))
    tets = []
    for k in range(NZ):
        for j in range(NY):
            for i in range(NX):
                corner = [node(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1)) for c in range(8)]
                for t in KUHN:
                    tets.append([corner[c] for c in t])
    return np.array(pts), tets


def internal(pts):
    # As the reader does it: file value times 10 in double, stored as Single.
    return (pts.astype(np.float64) * 10.0).astype(np.float32).astype(np.float64)


def volume(p):
    return np.dot(p[1] - p[0], np.cross(p[2] - p[0], p[3] - p[0])) / 6.0


def element_stiffness(p):
    nu = float(np.float32(0.45))
    E = 1.0
    lam = E * nu / ((1 + nu) * (1 - 2 * nu))
    mu = E / (2 * (1 + nu))
    D = np.zeros((6, 6))
    D[:3, :3] = lam
    D[:3, :3] += 2 * mu * np.eye(3)
    D[3:, 3:] = mu * np.eye(3)
    C = np.hstack([np.ones((4, 1)), p])
    grads = np.linalg.inv(C)[1:, :].T  # row k: gradient of shape function k
    B = np.zeros((6, 12))
    for k in range(4):
        gx, gy, gz = grads[k]
        B[0, 3 * k] = gx
        B[1, 3 * k + 1] = gy
        B[2, 3 * k + 2] = gz
        B[3, 3 * k], B[3, 3 * k + 1] = gy, gx
        B[4, 3 * k + 1], B[4, 3 * k + 2] = gz, gy
        B[5, 3 * k], B[5, 3 * k + 2] = gz, gx
    return volume(p) * B.T @ D @ B


def main():
    pts, tets = build()
    P = internal(pts)
    for t in tets:
        if volume(P[t]) < 0:
            t[2], t[3] = t[3], t[2]
    fixed = [abs(p[0]) < 1e-12 for p in pts]
    free = [v for v in range(len(pts)) if not fixed[v]]
    pos = {v: i for i, v in enumerate(free)}
    n = 3 * len(free)
    rows, cols, vals = [], [], []
    for t in tets:
        Ke = element_stiffness(P[t])
        for a in range(4):
            for b in range(4):
                if t[a] not in pos or t[b] not in pos:
                    continue
                for r in range(3):
                    for c in range(3):
                        rows.append(3 * pos[t[a]] + r)
                        cols.append(3 * pos[t[b]] + c)
                        vals.append(Ke[3 * a + r, 3 * b + c])
    K = sp.csr_matrix((vals, (rows, cols)), shape=(n, n))
    K.sum_duplicates()
    K.eliminate_zeros()
    K.sort_indices()
    f = np.tile(FORCE, len(free))
    x = spla.spsolve(K.tocsc(), f)

    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "beam_small.tet"), "w", newline="") as out:
        out.write("# %d vertices\r\n" % len(pts))
        for v, p in enumerate(pts):
            out.write("%s %.7g %.7g %.7g\r\n" % ("vc" if fixed[v] else "v", p[0], p[1], p[2]))
        out.write("# %d tetrahedra\r\n" % len(tets))
        for t in tets:
            out.write("t %d %d %d %d\r\n" % tuple(t))
    coo = K.tocoo()
    with open(os.path.join(OUT, "beam_small_system.txt"), "w") as out:
        out.write("%d %d\n" % (n, K.nnz))
        for r, c, v in zip(coo.row, coo.col, coo.data):
            out.write("%d %d %.17g\n" % (r, c, v))
        for v in x:
            out.write("%.17g\n" % v)


if __name__ == "__main__":
    main()
