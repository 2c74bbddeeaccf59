#!/usr/bin/python3
"""Makes the reference answers of the mesh queries in tests/data/mesh/*.queries.txt.

For the OFF meshes of tests/data/mesh (vertices rounded to Single, as the mesh stores
them) and seeded random query points around each, scipy's cKDTree gives the exact
nearest vertex and open3d's RaycastingScene the closest surface point. The first hit of
random rays comes from numpy (plane crossing, then same-side tests on the three edges):
RaycastingScene.cast_rays of open3d 0.16 reports no hit at all on this machine, not even
on a box. Needs python3-scipy and python3-open3d (apt). Run by hand:
    /usr/bin/python3 tests/tools/mesh_query_references.py
Lines: "nearest qx qy qz distance", "closest qx qy qz px py pz distance triangle",
"ray ox oy oz dx dy dz t triangle" (t inf and triangle -1 for a miss).
"""
import os

import numpy as np
import open3d as o3d
from scipy.spatial import cKDTree

from mesh_reference_fixtures import OUT, read_off

MESHES = ("torus", "cube_with_cavity", "mobius")
QUERIES = 60


def first_hits(verts, tris, rays):
    """Smallest positive ray parameter over all triangles, and its triangle."""
    a, b, c = verts[tris[:, 0]], verts[tris[:, 1]], verts[tris[:, 2]]
    n = np.cross(b - a, c - a)
    t_hit = np.full(len(rays), np.inf)
    prims = np.full(len(rays), -1, dtype=np.int64)
    for k, r in enumerate(rays):
        o, d = r[:3], r[3:]
        with np.errstate(divide="ignore", invalid="ignore"):
            t = np.einsum("ij,ij->i", n, a - o) / (n @ d)
        p = o + t[:, None] * d
        inside = np.ones(len(tris), dtype=bool)
        for u, v in ((a, b), (b, c), (c, a)):
            inside &= np.einsum("ij,ij->i", np.cross(v - u, p - u), n) >= 0
        ok = inside & np.isfinite(t) & (t > 1e-6)
        if ok.any():
            j = np.flatnonzero(ok)[np.argmin(t[ok])]
            t_hit[k], prims[k] = t[j], j
    return t_hit, prims


def main():
    rng = np.random.default_rng(35)
    for name in MESHES:
        verts, tris = read_off(os.path.join(OUT, name + ".off"))
        verts = verts.astype(np.float32).astype(np.float64)
        lo, hi = verts.min(axis=0), verts.max(axis=0)
        margin = 0.25 * (hi - lo)
        queries = rng.uniform(lo - margin, hi + margin, size=(QUERIES, 3))
        # a few queries on vertices and on split-like planes through the centre
        queries[:5] = verts[rng.choice(len(verts), 5, replace=False)]
        queries[5:8, 0] = 0.5 * (lo[0] + hi[0])

        dist, _ = cKDTree(verts).query(queries)
        scene = o3d.t.geometry.RaycastingScene()
        scene.add_triangles(o3d.core.Tensor(verts.astype(np.float32)), o3d.core.Tensor(tris.astype(np.uint32)))
        closest = scene.compute_closest_points(o3d.core.Tensor(queries.astype(np.float32)))
        points = closest["points"].numpy().astype(np.float64)
        prims = closest["primitive_ids"].numpy()

        dirs = rng.normal(size=(QUERIES, 3))
        rays = np.hstack([queries, dirs]).astype(np.float32)
        t_hit, ray_prims = first_hits(verts, tris, rays.astype(np.float64))

        with open(os.path.join(OUT, name + ".queries.txt"), "w") as f:
            for q, d in zip(queries, dist):
                f.write("nearest %r %r %r %r\n" % (*map(float, q), float(d)))
            for q, p, t in zip(queries, points, prims):
                d = float(np.linalg.norm(p - q))
                f.write("closest %r %r %r %r %r %r %r %d\n" % (*map(float, q), *map(float, p), d, int(t)))
            for r, t, k in zip(rays.astype(np.float64), t_hit, ray_prims):
                f.write("ray %r %r %r %r %r %r %r %d\n" % (*map(float, r), float(t), int(k)))


if __name__ == "__main__":
    main()
