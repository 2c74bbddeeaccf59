#!/usr/bin/python3
"""Times scipy's cKDTree (build + n nearest-neighbour queries over n random points in the
unit cube) and open3d's RaycastingScene (build + n closest points on a UV sphere of about
n triangles, queries at radius 0.8 to 1.2), the same workloads as spatial_bench, at n = 16 Ki
to 1 Mi. Needs (reference only, not installed by scripts/install-deps.sh): apt
python3-scipy, python3-open3d, python3-numpy. Run: /usr/bin/python3 bench/mesh/spatial_vs_scipy_open3d.py
"""
import math
import time

import numpy as np
import open3d as o3d
from scipy.spatial import cKDTree


def sphere(n):
    rings = round(math.sqrt(n / 4.0)) + 1
    segments = n // (2 * (rings - 1))
    r, s = np.meshgrid(np.arange(rings + 1), np.arange(segments), indexing="ij")
    theta, phi = np.pi * r / rings, 2 * np.pi * s / segments
    verts = np.stack([np.sin(theta) * np.cos(phi), np.sin(theta) * np.sin(phi), np.cos(theta)], -1).reshape(-1, 3)
    at = lambda r, s: r * segments + s % segments
    tris = []
    for ri in range(rings):
        for si in range(segments):
            if ri > 0:
                tris.append((at(ri, si), at(ri + 1, si), at(ri, si + 1)))
            if ri + 1 < rings:
                tris.append((at(ri, si + 1), at(ri + 1, si), at(ri + 1, si + 1)))
    return verts.astype(np.float32), np.array(tris, dtype=np.uint32)


def best_of(runs, fn):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        fn()
        times.append(time.perf_counter() - start)
    return min(times) * 1000


def main():
    rng = np.random.default_rng(1)
    for n in (1 << 14, 1 << 16, 1 << 18, 1 << 20):
        pts, queries = rng.random((n, 3)), rng.random((n, 3))
        kd = best_of(3, lambda: cKDTree(pts).query(queries))
        kd1 = best_of(3, lambda: cKDTree(pts).query(queries, workers=1))
        verts, tris = sphere(n)
        q = rng.uniform(-1, 1, (n, 3))
        q = (q / np.linalg.norm(q, axis=1)[:, None] * rng.uniform(0.8, 1.2, (n, 1))).astype(np.float32)

        def closest():
            scene = o3d.t.geometry.RaycastingScene()
            scene.add_triangles(o3d.core.Tensor(verts), o3d.core.Tensor(tris))
            scene.compute_closest_points(o3d.core.Tensor(q))

        cp = best_of(3, closest)
        print("n=%8d  cKDTree %8.1f ms (workers=1 %8.1f ms)  RaycastingScene %8.1f ms (%d triangles)"
              % (n, kd, kd1, cp, len(tris)))


if __name__ == "__main__":
    main()
