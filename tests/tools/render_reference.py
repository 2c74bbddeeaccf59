#!/usr/bin/python3
"""Reference values for the rendering foundation tests, computed with numpy in
the column-vector convention of the OpenGL manuals (independent of the C++ code).
Writes tests/data/render/reference.txt: one "key n v1 ... vn" line per value set.
Matrices are written in the row-vector layout of the program, which is the
transpose of the column-vector matrix (= OpenGL's column-major memory order)."""
import os
import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "render", "reference.txt")
lines = []


def put(key, values):
    values = np.asarray(values, dtype=np.float64).ravel()
    lines.append(key + " " + str(len(values)) + " " + " ".join(repr(float(v)) for v in values))


def layout(c):  # column-vector matrix -> program's 16 values
    return c.T.ravel()


def translate(x, y, z):
    m = np.eye(4); m[:3, 3] = [x, y, z]; return m


def scale(x, y, z):
    return np.diag([x, y, z, 1.0])


def rotate(angle, x, y, z):  # glRotate, manual page formula
    a = np.radians(angle); axis = np.array([x, y, z], float); axis /= np.linalg.norm(axis)
    x, y, z = axis; c, s = np.cos(a), np.sin(a)
    r = np.array([[x*x*(1-c)+c, x*y*(1-c)-z*s, x*z*(1-c)+y*s],
                  [y*x*(1-c)+z*s, y*y*(1-c)+c, y*z*(1-c)-x*s],
                  [x*z*(1-c)-y*s, y*z*(1-c)+x*s, z*z*(1-c)+c]])
    m = np.eye(4); m[:3, :3] = r; return m


def ortho(l, r, b, t, n, f):
    return np.array([[2/(r-l), 0, 0, -(r+l)/(r-l)], [0, 2/(t-b), 0, -(t+b)/(t-b)],
                     [0, 0, -2/(f-n), -(f+n)/(f-n)], [0, 0, 0, 1.0]])


def lookat(eye, centre, up):  # gluLookAt, but the side row keeps f x up unnormalised
    eye = np.array(eye, float); f = np.array(centre, float) - eye; f /= np.linalg.norm(f)
    up = np.array(up, float); up /= np.linalg.norm(up)
    s = np.cross(f, up); u = np.cross(s / np.linalg.norm(s), f)
    m = np.eye(4); m[0, :3] = s; m[1, :3] = u; m[2, :3] = -f
    return m @ translate(*(-eye))


# A chain of stack operations, each post-multiplied as in the fixed-function pipeline.
m = np.eye(4)
m = m @ ortho(-400, 400, -300, 300, 0, 10000)
m = m @ lookat([300, -200, 4000], [10, 20, 30], [0.1, 1, 0.2])
m = m @ translate(12.5, -3, 7)
m = m @ rotate(37, 1, 2, 3)
m = m @ scale(2, 0.5, -1.5)
put("stack_chain", layout(m))

# Camera: eye, side after Orbit(30, -20, 400) then OrbitZ(50) then OrbitVector(0.2, -0.1, 0.3)
# from the reset state, then Translate(10, 20, 30); ModelView of UpdateMatrix.
def rot(v, axis, theta):  # Rodrigues, right-handed
    axis = axis / np.linalg.norm(axis)
    return v*np.cos(theta) + np.cross(axis, v)*np.sin(theta) + axis*np.dot(axis, v)*(1-np.cos(theta))

eye = np.array([0, 0, 1.0]); up = np.array([0, 1.0, 0]); side = np.array([1.0, 0, 0]); pos = np.zeros(3); dist = 5000.0
mv = side*30 + up*-20
axis = np.cross(eye, mv); theta = np.linalg.norm(mv) / 400 * np.pi
eye, side = rot(eye, axis, theta), rot(side, axis, theta); up = np.cross(eye, side); up /= np.linalg.norm(up)
theta = 50 / 200.0
side = rot(side, eye, theta); up = np.cross(eye, side); up /= np.linalg.norm(up)
rv = np.array([0.2, -0.1, 0.3]); theta = np.linalg.norm(rv); n = rv / theta
axis = side*n[0] + eye*n[1] + up*n[2]
eye, side = rot(eye, axis, theta), rot(side, axis, theta); up = np.cross(eye, side); up /= np.linalg.norm(up)
pos = pos + side*10 + up*20 + eye*30
put("camera_eye", eye); put("camera_side", side); put("camera_up", up); put("camera_pos", pos)
put("camera_modelview", layout(lookat(eye*dist, [0, 0, 0], up) @ translate(*(-pos))))

# sRGB byte tables (IEC 61966-2-1), ties to even as numpy rounds.
a = np.arange(256) / 255.0
to_srgb = np.where(a <= 0.0031308, 12.92*a, 1.055*a**(1/2.4) - 0.055)
to_lin = np.where(a <= 0.04045, a/12.92, ((a + 0.055)/1.055)**2.4)
put("linear_to_srgb", np.clip(np.round(to_srgb*255), 0, 255))
put("srgb_to_linear", np.clip(np.round(to_lin*255), 0, 255))

# Icosphere levels by recursion: every triangle (a, b, c) becomes (a, ab, ca) in
# place and (ab, b, bc), (ab, bc, ca), (bc, c, ca) after all triangles.
phi = np.float32(1.618034)
corners = np.array([[-1, phi, 0], [1, phi, 0], [-1, -phi, 0], [1, -phi, 0], [0, -1, phi], [0, 1, phi],
                    [0, -1, -phi], [0, 1, -phi], [phi, 0, -1], [phi, 0, 1], [-phi, 0, -1], [-phi, 0, 1]], np.float32)
faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
         (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
         (8, 6, 7), (9, 8, 1)]


def normalise(v):
    v64 = v.astype(np.float64)
    return (v64 / np.linalg.norm(v64, axis=1, keepdims=True)).astype(np.float32)


tris = normalise(corners[np.array(faces).ravel()]).reshape(-1, 3, 3)
for level in range(1, 4):
    a_, b_, c_ = tris[:, 0].astype(np.float64), tris[:, 1].astype(np.float64), tris[:, 2].astype(np.float64)
    ab = ((a_ + b_) / 2).astype(np.float32); bc = ((b_ + c_) / 2).astype(np.float32); ca = ((c_ + a_) / 2).astype(np.float32)
    first = np.stack([tris[:, 0], ab, ca], axis=1)
    rest = np.stack([ab, tris[:, 1], bc, ab, bc, ca, bc, tris[:, 2], ca], axis=1).reshape(-1, 3, 3)
    tris = normalise(np.concatenate([first, rest]).reshape(-1, 3)).reshape(-1, 3, 3)
    verts = tris.reshape(-1, 3)
    picks = np.arange(0, len(verts), 37)
    put("sphere_level%d_picks" % level, picks)
    put("sphere_level%d_values" % level, verts[picks])
    put("sphere_level%d_sum" % level, verts.astype(np.float64).sum(axis=0))

os.makedirs(os.path.dirname(OUT), exist_ok=True)
with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
