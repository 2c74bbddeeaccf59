#!/usr/bin/python3
"""Brute-force closest distances from the query points of closest_degenerate_qry.f64 to
closest_degenerate.ply (tests/data/mesh/cases): a sphere and, apart from it, a folded pair
of triangles whose corners lie on one line (no area in exact arithmetic).

For every query point (rounded to Single, as the mesh query takes it) and every triangle,
the distance is the smallest of the distances to its three edges (point to segment) and,
when the point's projection on the triangle's plane falls inside the triangle, the distance
to that plane; a triangle without area is its edges alone. Writes one distance per line to
closest_degenerate_dist.txt. Run by hand (numpy):
    /usr/bin/python3 tests/tools/mesh_closest_point_reference.py
"""
import os
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "..", "data", "mesh", "cases")


def read_binary_ply(path):
    data = open(path, "rb").read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode().split("\n")
    nv = int(next(l for l in header if l.startswith("element vertex")).split()[2])
    nf = int(next(l for l in header if l.startswith("element face")).split()[2])
    vertices = np.frombuffer(data[end:end + 12 * nv], dtype="<f4").reshape(-1, 3).astype(np.float64)
    faces, at = [], end + 12 * nv
    for _ in range(nf):
        count = data[at]
        faces.append(struct.unpack("<%di" % count, data[at + 1:at + 1 + 4 * count]))
        at += 1 + 4 * count
    return vertices, np.array(faces)


def segment_distance(p, a, b):
    ab = b - a
    length2 = np.einsum("ij,ij->i", ab, ab)
    t = np.where(length2 > 0, np.einsum("ij,ij->i", p - a, ab) / np.where(length2 > 0, length2, 1), 0)
    t = np.clip(t, 0, 1)
    return np.linalg.norm(p - (a + t[:, None] * ab), axis=1)


def main():
    vertices, faces = read_binary_ply(os.path.join(CASES, "closest_degenerate.ply"))
    queries = np.fromfile(os.path.join(CASES, "closest_degenerate_qry.f64"), dtype="<f8").reshape(-1, 3)
    queries = queries.astype(np.float32).astype(np.float64)
    a, b, c = vertices[faces[:, 0]], vertices[faces[:, 1]], vertices[faces[:, 2]]
    normal = np.cross(b - a, c - a)
    length = np.linalg.norm(normal, axis=1)
    flat = length == 0
    unit = normal / np.where(flat, 1, length)[:, None]
    lines = []
    for q in queries:
        p = np.broadcast_to(q, a.shape)
        best = np.minimum(np.minimum(segment_distance(p, a, b), segment_distance(p, b, c)), segment_distance(p, c, a))
        height = np.einsum("ij,ij->i", p - a, unit)
        foot = p - height[:, None] * unit
        inside = ~flat
        for u, v in ((a, b), (b, c), (c, a)):
            inside &= np.einsum("ij,ij->i", np.cross(v - u, foot - u), normal) >= 0
        best = np.where(inside, np.minimum(best, np.abs(height)), best)
        lines.append("%.17g" % best.min())
    with open(os.path.join(CASES, "closest_degenerate_dist.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
