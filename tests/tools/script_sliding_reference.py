#!/usr/bin/python3
"""Expected figures of one sliding step run from a script, by an independent solve.

The dataset of the template "Sliding floor" (tests/data/script/sliding_template.qxrx) has
the fixed points A, B, C and the points D and E sliding along the straight curve y = 0,
so their only direction is (1, 0). Coordinates are the stored ones (tenths of a mm).

Bending energy: A is the top-left n x n block of the inverse of the thin-plate spline
system [K P; P^T 0] of the reference (kernel r^2 ln r); the energy of a configuration T
is sum_c t_c^T A t_c and the full step (step 1) moves D and E along x to its least value,
a quadratic in the two shifts solved by numpy.linalg.solve.

Procrustes distance: the reference, centred and scaled to the dataset's centroid size,
is turned onto the centred dataset by scipy.linalg.orthogonal_procrustes; D and E move by
the x part of their residual; the distance is the root summed squared residual over the
dataset's centroid size, before the step and after fitting the moved dataset again.

Writes tests/data/script/sliding_steps.txt as "key value" lines. Run by hand:
    /usr/bin/python3 tests/tools/script_sliding_reference.py
"""
import os

import numpy as np
from scipy.linalg import orthogonal_procrustes

REFERENCE = np.array([[0, 100], [100, 100], [50, 200], [20, 0], [80, 0]], float)
DATASET = np.array([[0, 100], [100, 110], [60, 200], [40, 0], [60, 0]], float)
SLIDING = [3, 4]


def kernel(a, b):
    r = np.linalg.norm(a - b)
    return 0.0 if r == 0 else r * r * np.log(r)


def bending_matrix(S):
    n = len(S)
    K = np.array([[kernel(S[i], S[j]) for j in range(n)] for i in range(n)])
    P = np.hstack([np.ones((n, 1)), S])
    L = np.block([[K, P], [P.T, np.zeros((3, 3))]])
    return np.linalg.inv(L)[:n, :n]


def energy(A, T):
    return sum(T[:, c] @ A @ T[:, c] for c in range(T.shape[1]))


def bending_step(S, T):
    A = bending_matrix(S)
    # E(s) = (x + U s)^T A (x + U s) + y^T A y with U the columns of D and E.
    U = np.zeros((len(T), len(SLIDING)))
    for k, i in enumerate(SLIDING):
        U[i, k] = 1
    shift = np.linalg.solve(U.T @ A @ U, -U.T @ A @ T[:, 0])
    moved = T.copy()
    moved[:, 0] += U @ shift
    return moved, energy(A, T), energy(A, moved)


def fit_reference(S, T):
    Tc = T - T.mean(axis=0)
    size = np.linalg.norm(Tc)
    Sc = S - S.mean(axis=0)
    Sc = Sc / np.linalg.norm(Sc) * size
    rotation, _ = orthogonal_procrustes(Sc, Tc)
    assert np.linalg.det(rotation) > 0
    return Sc @ rotation, Tc, size


def procrustes_step(S, T):
    fitted, Tc, size = fit_reference(S, T)
    d0 = np.linalg.norm(fitted - Tc) / size
    moved = T.copy()
    for i in SLIDING:
        moved[i, 0] += fitted[i, 0] - Tc[i, 0]
    refitted, Mc, size1 = fit_reference(fitted, moved)
    return moved, d0, np.linalg.norm(refitted - Mc) / size1


def main():
    bent, e0, e1 = bending_step(REFERENCE, DATASET)
    slid, d0, d1 = procrustes_step(REFERENCE, DATASET)
    figures = {
        "bending_e0": e0, "bending_e1": e1, "bending_dx": bent[3, 0], "bending_ex": bent[4, 0],
        "procrustes_d0": d0, "procrustes_d1": d1, "procrustes_dx": slid[3, 0], "procrustes_ex": slid[4, 0],
    }
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "script")
    with open(os.path.join(folder, "sliding_steps.txt"), "w") as f:
        for key, value in figures.items():
            f.write(f"{key} {value!r}\n")


main()
