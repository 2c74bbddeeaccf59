#!/usr/bin/python3
"""Reference sliding steps of semilandmarks by an independent least-squares solve.

The bending energy of a dataset T against a reference S is E = sum_c t_c^T A t_c, with A
the top-left n x n block of the inverse of the thin-plate spline system [K P; P^T 0] of
S (kernel r^2 ln r in 2D; r in 3D, where -A is taken so that E >= 0). A sliding step
moves each semilandmark along its directions (the columns of U: a curve's tangent, a
surface's two tangent-plane vectors, the coordinate axes for a free point) so that E is
least. Here A = C^T C through its eigendecomposition, and x minimises
|C~ (y + U x)|^2 by scipy.linalg.lstsq, C~ holding one copy of C per coordinate.

The Procrustes step fits the reference onto the dataset (both centred, the reference
scaled to the dataset's centroid size and turned by scipy.linalg.orthogonal_procrustes;
the cases need no reflection) and moves each point by a step factor of its residual
projected on its own directions (free points: the whole residual); the distances are
the root summed squared residuals over the dataset's centroid size, before the step and
after fitting the moved dataset again.

Writes tests/data/document/tracing/sliding.txt, one case per line: dims n, then per
point: kind, reference x y z, dataset x y z, direction 1 (x y z), direction 2 (x y z);
then the moved dataset (n x dims), the energy before and after. Then
sliding_procrustes.txt in the same layout with the step factor after n, the dataset
moved by the Procrustes step and the two distances.
Kinds: 0 fixed, 1 curve, 2 surface, 3 free. Dataset coordinates are multiples of 1/64
and curve directions are integer vectors made unit, so that a straight curve through
point - d and point + d carries them exactly in single precision."""
import os
import numpy as np
from scipy.linalg import lstsq, orthogonal_procrustes


def kernel(a, b, dims):
    r = np.linalg.norm(a - b)
    if dims == 3:
        return r
    return 0.0 if r == 0 else r * r * np.log(r)


def bending_matrix(S):
    n, dims = S.shape
    K = np.array([[kernel(S[i], S[j], dims) for j in range(n)] for i in range(n)])
    P = np.hstack([np.ones((n, 1)), S])
    L = np.block([[K, P], [P.T, np.zeros((dims + 1, dims + 1))]])
    A = np.linalg.inv(L)[:n, :n]
    return A if dims == 2 else -A


def energy(A, T):
    return sum(T[:, c] @ A @ T[:, c] for c in range(T.shape[1]))


def slide(S, T, kinds, dirs):
    n, dims = S.shape
    A = bending_matrix(S)
    w, V = np.linalg.eigh(A)
    C = np.diag(np.sqrt(np.clip(w, 0, None))) @ V.T
    Cb = np.kron(np.eye(dims), C)
    columns = []
    for i, kind in enumerate(kinds):
        vectors = {1: dirs[i][:1], 2: dirs[i][:2], 3: np.eye(3)[:dims]}.get(kind, [])
        for v in vectors:
            u = np.zeros(dims * n)
            for e in range(dims):
                u[e * n + i] = v[e]
            columns.append(u)
    U = np.array(columns).T
    y = T.T.ravel()
    x = lstsq(Cb @ U, -(Cb @ y))[0]
    moved = (y + U @ x).reshape(dims, n).T
    return moved, energy(A, T), energy(A, moved)


def fit_reference(S, T):
    """The reference S fitted onto T (centred), T centred, T's centroid size."""
    Tc = T - T.mean(axis=0)
    size = np.linalg.norm(Tc)
    Sc = S - S.mean(axis=0)
    Sc = Sc / np.linalg.norm(Sc) * size
    rotation, _ = orthogonal_procrustes(Sc, Tc)
    assert np.linalg.det(rotation) > 0, "best orthogonal fit is a reflection"
    return Sc @ rotation, Tc, size


def procrustes_slide(S, T, kinds, dirs, step):
    n, dims = S.shape
    fitted, Tc, size = fit_reference(S, T)
    d0 = np.linalg.norm(fitted - Tc) / size
    moved = T.copy()
    for i, kind in enumerate(kinds):
        d = fitted[i] - Tc[i]
        if kind == 3:
            moved[i] += step * d
        elif kind in (1, 2):
            for v in dirs[i][:kind]:
                v = v[:dims]
                moved[i] += step * (v @ d) / (v @ v) * v
    refitted, Mc, size1 = fit_reference(fitted, moved)
    return moved, d0, np.linalg.norm(refitted - Mc) / size1


def unit(v):
    v = np.array(v, dtype=float)
    return v / np.linalg.norm(v)


rng = np.random.default_rng(20261215)


def dataset_of(S, scale, noise):
    T = scale * S + rng.normal(0, noise, S.shape)
    return np.round(T * 64) / 64


cases = []
# 2D: four fixed corners, three points on curves, one free.
S = np.array([[0, 0], [40, 2], [42, 38], [3, 41], [20, 1], [41, 20], [21, 40], [19, 22]], float)
kinds = [0, 0, 0, 0, 1, 1, 1, 3]
curve = {4: unit([1, 0, 0]), 5: unit([1, 6, 0]), 6: unit([-6, 1, 0])}
dirs = [[curve.get(i, np.zeros(3)), np.zeros(3)] for i in range(len(kinds))]
cases.append((S, dataset_of(S, 1.2, 1.5), kinds, dirs))

# 3D: four fixed, two on curves, two on a plane, one free.
S = np.array([[0, 0, 0], [30, 0, 2], [0, 32, -1], [2, 1, 30], [15, 1, 1], [1, 16, 15],
              [16, 15, 0], [14, 14, 14], [10, 9, 8]], float)
kinds = [0, 0, 0, 0, 1, 1, 2, 2, 3]
plane = [unit([1, 2, 2]), unit([2, 1, -2])]
curve = {4: unit([1, 0, 0]), 5: unit([0, 1, 1])}
dirs = []
for i, k in enumerate(kinds):
    if k == 1:
        dirs.append([curve[i], np.zeros(3)])
    elif k == 2:
        dirs.append(plane)
    else:
        dirs.append([np.zeros(3), np.zeros(3)])
cases.append((S, dataset_of(S, 0.9, 1.0), kinds, dirs))

# 2D: a curved outline of 20 semilandmarks with five fixed points and two free ones.
t = np.linspace(0, 2 * np.pi, 20, endpoint=False)
S = np.column_stack([50 + 30 * np.cos(t), 50 + 20 * np.sin(t) + 4 * np.cos(3 * t)])
kinds = [0 if i % 4 == 0 else 3 if i in (6, 13) else 1 for i in range(20)]
dirs = []
for i, k in enumerate(kinds):
    v = [round(-8 * np.sin(t[i])), round(8 * np.cos(t[i]))]
    dirs.append([unit(v + [0]) if k == 1 else np.zeros(3), np.zeros(3)])
cases.append((S, dataset_of(S, 1.1, 1.2), kinds, dirs))


def point_values(S, T, kinds, dirs):
    n, dims = S.shape
    values = []
    for i in range(n):
        pad = [0.0] * (3 - dims)
        values += [kinds[i]] + list(S[i]) + pad + list(T[i]) + pad
        values += list(dirs[i][0]) + list(dirs[i][1])
    return values


folder = os.path.join(os.path.dirname(__file__), "..", "data", "document", "tracing")
with open(os.path.join(folder, "sliding_procrustes.txt"), "w") as f:
    for S, T, kinds, dirs in cases:
        n, dims = S.shape
        step = 0.7
        moved, d0, d1 = procrustes_slide(S, T, kinds, dirs, step)
        values = [dims, n, step] + point_values(S, T, kinds, dirs)
        values += list(moved.ravel()) + [d0, d1]
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
with open(os.path.join(folder, "sliding.txt"), "w") as f:
    for S, T, kinds, dirs in cases:
        n, dims = S.shape
        moved, e0, e1 = slide(S, T, kinds, dirs)
        values = [dims, n] + point_values(S, T, kinds, dirs) + list(moved.ravel()) + [e0, e1]
        f.write(" ".join(repr(float(v)) for v in values) + "\n")
