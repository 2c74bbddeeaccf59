#!/usr/bin/python3
"""Reference least-squares registrations for the superimposition and orientation tests,
computed with scipy's orthogonal Procrustes solver (the rotation is restricted to a proper
one through the sign of the SVD's last singular vector). Writes
tests/data/document/analysis/registrations.txt: per case a line "case <name> <n>", then n
lines "C x y z" (the configuration registered onto), n lines "O x y z" (the configuration
moved) and n lines "E x y z" (O after the registration)."""
import os
import numpy as np
from scipy.linalg import orthogonal_procrustes


def proper_rotation(A, B):
    """R minimising |B R - A| over rotations (no reflection), for centred A and B."""
    R, _ = orthogonal_procrustes(B, A)
    if np.linalg.det(R) < 0:
        U, _, Vt = np.linalg.svd(B.T @ A)
        D = np.eye(A.shape[1])
        D[-1, -1] = -1
        R = U @ D @ Vt
    return R


def register(C, O, scale):
    cc, co = C.mean(axis=0), O.mean(axis=0)
    A, B = C - cc, O - co
    # Rotation in the plane of a flat (2D) tracing, in space otherwise.
    k = 2 if np.allclose(C[:, 2], 0) and np.allclose(O[:, 2], 0) else 3
    R = np.eye(3)
    R[:k, :k] = proper_rotation(A[:, :k], B[:, :k])
    s = np.sqrt((A ** 2).sum()) / np.sqrt((B ** 2).sum()) if scale else 1.0
    return (B * s) @ R + cc


rng = np.random.default_rng(7)
cases = []
# A flat drawing of five points, and a turned, shifted, enlarged, jittered copy of it.
C = np.array([[10, 20, 0], [110, 25, 0], [130, 90, 0], [60, 140, 0], [5, 80, 0]], float)
t = np.radians(35)
rot = np.array([[np.cos(t), np.sin(t), 0], [-np.sin(t), np.cos(t), 0], [0, 0, 1]])
O = 1.3 * C @ rot + np.array([40, -15, 0]) + np.append(rng.normal(0, 2, (5, 2)), np.zeros((5, 1)), 1)
cases.append(("flat-rigid", C, O, register(C, O, False)))
cases.append(("flat-scaled", C, O, register(C, O, True)))
# A 3D configuration turned about a skew axis.
C3 = np.array([[0, 0, 0], [80, 10, 5], [40, 70, -20], [10, 30, 60], [60, 60, 40]], float)
axis = np.array([0.3, -0.5, 0.8]) / np.linalg.norm([0.3, -0.5, 0.8])
a = 1.1
K = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
M = np.eye(3) + np.sin(a) * K + (1 - np.cos(a)) * K @ K
O3 = 0.8 * C3 @ M.T + np.array([-20, 35, 12]) + rng.normal(0, 1.5, (5, 3))
cases.append(("space-rigid", C3, O3, register(C3, O3, False)))
cases.append(("space-scaled", C3, O3, register(C3, O3, True)))

out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "analysis", "registrations.txt")
with open(out, "w") as f:
    for name, C, O, E in cases:
        f.write("case %s %d\n" % (name, len(C)))
        for tag, X in (("C", C), ("O", O), ("E", E)):
            for p in X:
                f.write(tag + " " + " ".join(repr(float(v)) for v in p) + "\n")
