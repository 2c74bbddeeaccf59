#!/usr/bin/python3
"""Writes tests/data/math/linalg_reference.txt: inputs and numpy/scipy results for the
dense linear algebra, Procrustes and thin-plate-spline tests.

Run by hand with Debian's python3-numpy and python3-scipy:
    /usr/bin/python3 tests/tools/math_linalg_reference.py
Format: blocks of "name rows cols" followed by rows lines of numbers.
"""
import os
import numpy as np
from scipy.interpolate import RBFInterpolator
from scipy.spatial import procrustes
from scipy.spatial.transform import Rotation

rng = np.random.default_rng(20261213)
blocks = []


def put(name, a):
    a = np.atleast_2d(np.asarray(a, dtype=float))
    blocks.append((name, a))


# Singular values of tall, wide and rank-deficient matrices.
for name, a in [("svd_tall", rng.normal(size=(7, 4))),
                ("svd_wide", rng.normal(size=(3, 5)))]:
    put(name, a)
    put(name + "_w", np.linalg.svd(a, compute_uv=False))
rd = rng.normal(size=(6, 3))
rd[:, 2] = rd[:, 0] - 2 * rd[:, 1]
put("svd_rankdef", rd)
put("svd_rankdef_w", np.linalg.svd(rd, compute_uv=False))

pin = rng.normal(size=(5, 2)) @ rng.normal(size=(2, 4))  # 5 x 4 of rank 2
put("pinv_in", pin)
put("pinv_out", np.linalg.pinv(pin, rcond=1e-12))

inv = rng.normal(size=(5, 5))
put("inv_in", inv)
put("inv_out", np.linalg.inv(inv))

g = rng.normal(size=(6, 6))
spd = g @ g.T + 6 * np.eye(6)
put("chol_in", spd)
put("chol_out", np.linalg.cholesky(spd))

sa = rng.normal(size=(5, 5))
sb = rng.normal(size=5)
put("solve_in", np.hstack([sa, sb[:, None]]))
put("solve_x", np.linalg.solve(sa, sb))

# Principal components: scores U*S and loadings V of the centred data.
px = rng.normal(size=(12, 4)) @ np.diag([5.0, 3.0, 1.5, 0.5])
pc = px - px.mean(axis=0)
u, s, vt = np.linalg.svd(pc, full_matrices=False)
put("pca_x", px)
put("pca_scores", u * s)
put("pca_loadings", vt.T)

# Sparse SPD system in compressed rows (a 2D grid Laplacian plus a shift).
nx = 4
n = nx * nx
A = np.zeros((n, n))
for i in range(nx):
    for j in range(nx):
        k = i * nx + j
        A[k, k] = 4.2
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= i + di < nx and 0 <= j + dj < nx:
                A[k, (i + di) * nx + j + dj] = -1.0
cb = rng.normal(size=n)
put("cg_matrix", A)
put("cg_b", cb)
put("cg_x", np.linalg.solve(A, cb))

# Procrustes: scipy's disparity for a non-mirrored 3D and 2D pair.
for name, k in (("proc3", 3), ("proc2", 2)):
    a = rng.normal(size=(8, k))
    if k == 3:
        rot = Rotation.from_rotvec([0.3, -0.5, 0.7]).as_matrix()
    else:
        t = 0.6
        rot = np.array([[np.cos(t), -np.sin(t)], [np.sin(t), np.cos(t)]])
    b = 1.7 * (a @ rot) + rng.normal(scale=0.05, size=(8, k)) + 3.0
    m1, m2, disparity = procrustes(a, b)
    put(name + "_a", a)
    put(name + "_b", b)
    put(name + "_fit_a", m1)
    put(name + "_fit_b", m2)
    put(name + "_disparity", [disparity])

# Thin-plate splines: scipy's RBFInterpolator with the thin-plate kernel
# (r^2 log r, degree-1 polynomial) evaluated at query points.
src2 = rng.uniform(0, 20, size=(7, 2))
dst2 = src2 + rng.normal(scale=1.5, size=(7, 2))
q2 = rng.uniform(0, 20, size=(5, 2))
put("tps2_src", src2)
put("tps2_dst", dst2)
put("tps2_query", q2)
put("tps2_out", RBFInterpolator(src2, dst2, kernel="thin_plate_spline")(q2))

src3 = rng.uniform(0, 20, size=(8, 3))
dst3 = src3 + rng.normal(scale=1.5, size=(8, 3))
q3 = rng.uniform(0, 20, size=(5, 3))
put("tps3_src", src3)
put("tps3_dst", dst3)
put("tps3_query", q3)
# The 3D kernel of the spline is U = r; RBFInterpolator's "linear" kernel is -r,
# which gives the same interpolant (weights change sign).
put("tps3_out", RBFInterpolator(src3, dst3, kernel="linear", degree=1)(q3))

# Singular values of matrices whose entries lie far outside 1e-154 .. 1e154, where
# products of two entries overflow or underflow.
for name, scale in (("svd_huge", 1e200), ("svd_tiny", 1e-200)):
    a = rng.normal(size=(5, 3)) * scale
    put(name, a)
    put(name + "_w", np.linalg.svd(a, compute_uv=False))
mixed = np.array([[3e200, 1.0, 0.0], [1.0, 2e-200, 5.0], [4e180, 0.0, 1e-300]])
put("svd_mixed", mixed)
put("svd_mixed_w", np.linalg.svd(mixed, compute_uv=False))

# Conjugate gradients on tridiag(-1, 4, -1) of order 6 with b = 1..6.
tri = 4 * np.eye(6) - np.eye(6, k=1) - np.eye(6, k=-1)
put("cg_tridiag", tri)
put("cg_tridiag_x", np.linalg.solve(tri, np.arange(1.0, 7.0)))

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "data", "math", "linalg_reference.txt")
with open(out, "w") as f:
    for name, a in blocks:
        f.write(f"{name} {a.shape[0]} {a.shape[1]}\n")
        for row in a:
            f.write(" ".join(repr(float(v)) for v in row) + "\n")
print("wrote", os.path.normpath(out))
