#!/usr/bin/python3
"""numpy's times for the dense benchmarks of bench/math/dense_bench.cpp: the SVD of a
500 x 300 matrix (U, w and V, as RealMatrixSVD gives) and the Procrustes fit of 1,000
3D landmark pairs (centre, scale, 3x3 SVD, rotate), single-threaded like ours.

Run by hand: OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/python3 tests/tools/math_linalg_bench_numpy.py
"""
import timeit
import numpy as np

rng = np.random.default_rng(1)
a = rng.normal(size=(500, 300))


def svd():
    np.linalg.svd(a, full_matrices=False)


x = rng.normal(size=(1000, 3))
c, s = np.cos(0.8), np.sin(0.8)
rot = np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])
y = 1.3 * (x @ rot) + np.array([2.0, -1.0, 0.5])


def procrustes():
    a0 = x - x.mean(axis=0)
    b0 = y - y.mean(axis=0)
    a0 /= np.linalg.norm(a0)
    b0 /= np.linalg.norm(b0)
    u, w, vt = np.linalg.svd(a0.T @ b0)
    r = vt.T @ u.T
    if np.linalg.det(r) < 0:
        vt[2] = -vt[2]
        r = vt.T @ u.T
    return b0 @ r


for name, fn, number in (("svd 500x300", svd, 20), ("procrustes 1000 pairs", procrustes, 2000)):
    best = min(timeit.repeat(fn, number=number, repeat=5)) / number
    print(f"{name}: {best * 1e3:.3f} ms")
