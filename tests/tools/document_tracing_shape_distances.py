#!/usr/bin/python3
"""Reference bending energies and Procrustes distances of landmark configurations.

The energy comes from a numpy solve of the thin-plate spline system [K P; P^T 0] of the
reference S with the dataset T as right-hand side: with the kernel weights w_c of each
coordinate column, E = sum_c w_c^T K w_c for U = r^2 ln r (2D) and -sum_c w_c^T K w_c for
U = r (3D), both non-negative. The normalized energy first scales T about the origin by
CS(S) / CS(T). The distance comes from scipy.spatial.procrustes, whose disparity fits a
scale to the second configuration as well: disparity = 1 - s^2 with s the sum of the
(rotation-signed) singular values, while the partial distance of unit-size configurations
is sqrt(2 - 2 s). Cases are chosen so that the best orthogonal fit is a rotation, where
both agree.

Writes tests/data/document/tracing/shape_distances.txt, one case per line:
dims n, then S (n x dims), T (n x dims), energy, normalized energy, distance."""
import os
import numpy as np
from scipy.spatial import procrustes


def kernel(a, b, dims):
    r = np.linalg.norm(a - b)
    if dims == 3:
        return r
    return 0.0 if r == 0 else r * r * np.log(r)


def energy(S, T):
    n, dims = S.shape
    K = np.array([[kernel(S[i], S[j], dims) for j in range(n)] for i in range(n)])
    P = np.hstack([np.ones((n, 1)), S])
    L = np.block([[K, P], [P.T, np.zeros((dims + 1, dims + 1))]])
    rhs = np.vstack([T, np.zeros((dims + 1, dims))])
    w = np.linalg.solve(L, rhs)[:n]
    e = sum(w[:, c] @ K @ w[:, c] for c in range(dims))
    return e if dims == 2 else -e


def centroid_size(X):
    return np.sqrt(((X - X.mean(axis=0)) ** 2).sum())


def distance(S, T):
    a = S - S.mean(axis=0)
    b = T - T.mean(axis=0)
    u, _, vt = np.linalg.svd(a.T @ b)
    assert np.linalg.det(u @ vt) > 0, "best orthogonal fit is a reflection"
    _, _, disparity = procrustes(S, T)
    s = np.sqrt(1 - disparity)
    return np.sqrt(2 - 2 * s)


rng = np.random.default_rng(20261214)
cases = []
S = np.array([[0.0, 0.0], [10.0, 1.0], [12.0, 9.0], [3.0, 11.0], [6.0, 5.0]])
cases.append((S, 1.7 * S + rng.normal(0, 0.8, S.shape) + [4.0, -2.0]))
S = np.array([[52.0, 80.0], [75.0, 84.0], [98.0, 70.0], [110.0, 40.0], [90.0, 12.0],
              [60.0, 5.0], [40.0, 30.0], [70.0, 45.0]])
theta = 0.3
Rot = np.array([[np.cos(theta), -np.sin(theta)], [np.sin(theta), np.cos(theta)]])
cases.append((S, 0.6 * S @ Rot + rng.normal(0, 3.0, S.shape)))
S = np.array([[0.0, 0.0, 0.0], [10.0, 0.0, 1.0], [0.0, 12.0, -1.0], [1.0, 2.0, 9.0],
              [8.0, 9.0, 7.0], [5.0, 4.0, 3.0]])
cases.append((S, 2.0 * S + rng.normal(0, 1.0, S.shape)))

out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "tracing",
                   "shape_distances.txt")
with open(out, "w") as f:
    for S, T in cases:
        n, dims = S.shape
        scaled = T * centroid_size(S) / centroid_size(T)
        values = [dims, n] + list(S.ravel()) + list(T.ravel())
        values += [energy(S, T), energy(S, scaled), distance(S, T)]
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
