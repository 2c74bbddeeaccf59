#!/usr/bin/python3
"""Reference values for the vector, matrix, quaternion, Euler and 3x3 eigen code.

Writes tests/data/math/geometry_rotations.txt with numpy/scipy. Matrices are
written in the row-vector convention of the library (the transpose of scipy's
column-vector matrices), row after row. Run: /usr/bin/python3 <this file>.
"""
import os
import numpy as np
from scipy.spatial.transform import Rotation, Slerp

rng = np.random.default_rng(20261213)
out = []


def line(tag, *values):
    flat = []
    for v in values:
        flat.extend(np.ravel(v).tolist())
    out.append(tag + " " + " ".join(repr(float(x)) for x in flat))


# Unit quaternions (scalar last) -> row-convention rotation blocks and rotated vectors.
for _ in range(6):
    q = rng.normal(size=4)
    q /= np.linalg.norm(q)
    if q[3] < 0:
        q = -q
    r = Rotation.from_quat(q)
    v = rng.normal(size=3)
    line("quat", q, r.as_matrix().T, v, r.apply(v))

# Rotation by an angle about an unnormalised axis through the origin.
for _ in range(4):
    axis = rng.normal(size=3) * 3.0
    angle = rng.uniform(-np.pi, np.pi)
    m = np.eye(4)
    m[:3, :3] = Rotation.from_rotvec(axis / np.linalg.norm(axis) * angle).as_matrix().T
    line("axis", [angle], axis, m)

# Slerp between unit quaternions on the short arc (a.b > 0, where both methods agree).
for _ in range(4):
    a = rng.normal(size=4); a /= np.linalg.norm(a)
    b = rng.normal(size=4); b /= np.linalg.norm(b)
    if np.dot(a, b) < 0:
        b = -b
    t = rng.uniform(0, 1)
    s = Slerp([0, 1], Rotation.from_quat([a, b]))([t]).as_quat()[0]
    if np.dot(s, a) < 0:
        s = -s
    line("slerp", a, b, [t], s)

# General (projective) 4x4 inverses.
for _ in range(3):
    m = rng.normal(size=(4, 4))
    line("inv4", m, np.linalg.inv(m))

# Angles applied x first, then y, then z about the fixed axes: scipy's extrinsic 'xyz'.
for _ in range(4):
    ang = rng.uniform(-1.4, 1.4, size=3)
    line("euler", ang, Rotation.from_euler("xyz", ang).as_matrix().T)

# Symmetric 3x3 eigen-decomposition, eigenvalues ascending.
cases = [rng.normal(size=(3, 3)) for _ in range(5)]
cases.append(np.diag([1.0, 1.0, 4.0]) + 0.5 * np.ones((3, 3)))  # repeated eigenvalue
cases.append(np.array([[1e-3, 2.0, 0.0], [0.0, -3.0, 1.0], [0.0, 0.0, 7.0]]))
for c in cases:
    a = (c + c.T) / 2
    w, v = np.linalg.eigh(a)
    line("eig", [a[0, 0], a[0, 1], a[0, 2], a[1, 1], a[1, 2], a[2, 2]], w, v.T)

# Nearest orthogonal matrix (orthogonal polar factor) of perturbed and sheared rotations.
from scipy.linalg import polar
for noise in (1e-9, 1e-3, 0.3):
    m = Rotation.from_rotvec(rng.normal(size=3)).as_matrix().T + noise * rng.normal(size=(3, 3))
    line("polar", m, polar(m)[0])
line("polar", [[1, 0.8, 0], [0, 1, 0], [0, 0, 2]], polar(np.array([[1, 0.8, 0], [0, 1, 0], [0, 0, 2.0]]))[0])

path = os.path.join(os.path.dirname(__file__), "..", "data", "math", "geometry_rotations.txt")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
