#!/usr/bin/python3
"""References for the warping window's sliding and the deformation grids, by numpy alone.

Sliding (sliding_case.txt). The bending energy of a target T against a reference S is
E = sum_c t_c^T A t_c, A the top-left n x n block of the inverse of the thin-plate-spline
system [K P; P^T 0] of S (kernel r^2 ln r). Four fixed corners and three semilandmarks on
one straight curve along the unit direction d: the step of least energy moves each
semilandmark i by t_i d, and with U holding one column per semilandmark (d in its x and
y rows) the minimum is the closed form t = -(U^T Ab U)^-1 U^T Ab y, Ab = I2 (x) A, y the
stacked coordinates. Written: n, then S (n x 2), T (n x 2), d, the slid T (n x 2), E
before and E after.

Grid (tps_grid_case.txt). The spline carrying landmarks S onto T (2D): coefficients
W (n x 2) and the affine part a (3 x 2) from the same system, and probe points p with
p + amount (f(p) - p). Written: n, S, T, W, a, amount, m, probes (m x 2), warped probes."""
import os
import numpy as np


def kernel(r):
    return 0.0 if r == 0 else r * r * np.log(r)


def system(S):
    n = len(S)
    K = np.array([[kernel(np.linalg.norm(S[i] - S[j])) for j in range(n)] for i in range(n)])
    P = np.hstack([np.ones((n, 1)), S])
    return np.block([[K, P], [P.T, np.zeros((3, 3))]])


def energy(A, T):
    return sum(T[:, c] @ A @ T[:, c] for c in range(2))


folder = os.path.join(os.path.dirname(__file__), "..", "data", "stats", "warp")
os.makedirs(folder, exist_ok=True)

# Sliding: corners fixed, three points on the line through (10, 20) along (4, 3) / 5.
S = np.array([[0, 0], [60, 0], [60, 50], [0, 50], [16, 25], [28, 34], [40, 43]], float)
d = np.array([4.0, 3.0]) / 5
T = np.array([[1, -1], [62, 2], [59, 53], [-2, 48]], float)
base = np.array([10.0, 20.0])
T = np.vstack([T] + [base + s * d for s in (5.0, 10.0, 25.0)])
n = len(S)
A = np.linalg.inv(system(S))[:n, :n]
Ab = np.kron(np.eye(2), A)
U = np.zeros((2 * n, 3))
for k, i in enumerate((4, 5, 6)):
    U[i, k] = d[0]
    U[n + i, k] = d[1]
y = T.T.ravel()
t = -np.linalg.solve(U.T @ Ab @ U, U.T @ Ab @ y)
slid = (y + U @ t).reshape(2, n).T
with open(os.path.join(folder, "sliding_case.txt"), "w") as f:
    values = [n] + list(S.ravel()) + list(T.ravel()) + list(d) + list(slid.ravel())
    values += [energy(A, T), energy(A, slid)]
    f.write(" ".join(repr(float(v)) for v in values) + "\n")

# Grid: six landmarks, a bend of the upper edge.
S = np.array([[0, 0], [100, 0], [100, 80], [0, 80], [50, 40], [30, 60]], float)
T = S + np.array([[0, 0], [3, -2], [8, 10], [-5, 6], [2, 4], [-3, 5]], float)
n = len(S)
L = system(S)
rhs = np.vstack([T, np.zeros((3, 2))])
coef = np.linalg.solve(L, rhs)
W, a = coef[:n], coef[n:]
amount = 0.75
probes = np.array([[x, yv] for x in (-20.0, 10.0, 55.0, 120.0) for yv in (-10.0, 33.0, 90.0)])


def spline(p):
    return a[0] + p @ a[1:] + sum(W[i] * kernel(np.linalg.norm(p - S[i])) for i in range(n))


warped = np.array([p + amount * (spline(p) - p) for p in probes])
with open(os.path.join(folder, "tps_grid_case.txt"), "w") as f:
    values = [n] + list(S.ravel()) + list(T.ravel()) + list(W.ravel()) + list(a.ravel())
    values += [amount, len(probes)] + list(probes.ravel()) + list(warped.ravel())
    f.write(" ".join(repr(float(v)) for v in values) + "\n")
