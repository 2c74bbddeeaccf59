#!/usr/bin/python3
"""Ray-counting reference for the ambient-occlusion bake (tests/mesh/draw).

A sphere (Open3D's icosphere, radius 0.25) stands on the floor inside a box open at the
top; the box walls are 12 x 12 grids whose normals face inwards. For each vertex and each
of 400 Fibonacci directions d, a ray from the vertex is tested against every triangle
(Moller-Trumbore in numpy, hits beyond 1e-4); a direction that meets nothing adds
max(0, d . n). The occlusion is that sum times 4 / 400, clamped to 0..1, so that a vertex
seeing the whole hemisphere over its normal reaches 1. Open3D's RaycastingScene.cast_rays
(0.16) reports no hit at all on this machine, not even on a box, so the rays are ours.
Writes tests/data/mesh/draw/ambient_sphere_in_box.txt: "vertices N", then per vertex
x y z nx ny nz reference; "triangles M", then the index triples.
Run from the repository root: /usr/bin/python3 tests/tools/mesh_ambient_occlusion_reference.py
"""
import numpy as np
import open3d as o3d

OUT = "tests/data/mesh/draw/ambient_sphere_in_box.txt"
DIRECTIONS = 400


def grid(origin, u, v, normal, n=12):
    pts, tris = [], []
    for j in range(n + 1):
        for i in range(n + 1):
            pts.append(origin + u * i / n + v * j / n)
    for j in range(n):
        for i in range(n):
            a, b, c, d = j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i
            tri = [[a, b, c], [a, c, d]]
            if np.dot(np.cross(u, v), normal) < 0:
                tri = [[a, c, b], [a, d, c]]
            tris += tri
    return np.array(pts), np.array(tris), np.tile(normal, (len(pts), 1))


def blocked(pts, tris, d):
    """Per point: the ray from it along d meets a triangle beyond 1e-4 (Moller-Trumbore)."""
    a, b, c = pts[tris[:, 0]], pts[tris[:, 1]], pts[tris[:, 2]]
    e1, e2 = b - a, c - a
    p = np.cross(d, e2)
    det = np.einsum("ij,ij->i", e1, p)
    ok = np.abs(det) > 1e-12
    inv = np.where(ok, 1 / np.where(ok, det, 1), 0)
    s = pts[:, None, :] - a[None, :, :]
    u = np.einsum("vtj,tj->vt", s, p) * inv
    q = np.cross(s, e1[None, :, :])
    v = (q @ d) * inv
    t = np.einsum("vtj,tj->vt", q, e2) * inv
    hit = ok & (u >= 0) & (v >= 0) & (u + v <= 1) & (t > 1e-4)
    return hit.any(axis=1)


def fibonacci(n):
    k = np.arange(n) + 0.5
    z = 1 - 2 * k / n
    phi = k * np.pi * (3 - np.sqrt(5))
    r = np.sqrt(1 - z * z)
    return np.stack([r * np.cos(phi), r * np.sin(phi), z], axis=1)


def main():
    e = np.eye(3)
    walls = [
        grid(np.array([-0.5, -0.5, -0.5]), e[0], e[1], e[2]),  # floor, facing up
        grid(np.array([-0.5, -0.5, -0.5]), e[1], e[2], e[0]),  # x = -0.5
        grid(np.array([0.5, -0.5, -0.5]), e[1], e[2], -e[0]),
        grid(np.array([-0.5, -0.5, -0.5]), e[0], e[2], e[1]),  # y = -0.5
        grid(np.array([-0.5, 0.5, -0.5]), e[0], e[2], -e[1]),
    ]
    sphere = o3d.geometry.TriangleMesh.create_sphere(radius=0.25, resolution=12)
    sphere.translate([0.0, 0.0, -0.25])
    sphere.compute_vertex_normals()
    parts = walls + [(np.asarray(sphere.vertices), np.asarray(sphere.triangles),
                      np.asarray(sphere.vertex_normals))]
    pts, tris, normals, offset = [], [], [], 0
    for p, t, n in parts:
        pts.append(p)
        tris.append(t + offset)
        normals.append(n)
        offset += len(p)
    pts = np.concatenate(pts).astype(np.float32)
    tris = np.concatenate(tris).astype(np.int32)
    normals = np.concatenate(normals).astype(np.float32)
    normals /= np.linalg.norm(normals, axis=1, keepdims=True)

    dirs = fibonacci(DIRECTIONS)
    occlusion = np.zeros(len(pts))
    for d in dirs:
        occlusion += np.where(blocked(pts.astype(np.float64), tris, d), 0, np.maximum(0, normals @ d))
    occlusion = np.clip(occlusion * 4 / DIRECTIONS, 0, 1)
    with open(OUT, "w") as f:
        f.write(f"vertices {len(pts)}\n")
        for p, n, a in zip(pts, normals, occlusion):
            f.write(f"{p[0]:.7g} {p[1]:.7g} {p[2]:.7g} {n[0]:.7g} {n[1]:.7g} {n[2]:.7g} {a:.6f}\n")
        f.write(f"triangles {len(tris)}\n")
        for t in tris:
            f.write(f"{t[0]} {t[1]} {t[2]}\n")


main()
