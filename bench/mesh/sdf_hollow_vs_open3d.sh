#!/usr/bin/env bash
# Times the signed distance field of a 1-million-triangle rippled sphere on a 256^3 grid and its
# hollowing (build/bench/mesh_sdf_hollow_bench) against Open3D's
# RaycastingScene.compute_signed_distance at the same voxel centres in the same run, and
# prints the ratio (medians of three). Run from the source root after building
# mesh_sdf_hollow_bench. Needs (reference only, not installed by scripts/install-deps.sh):
# apt python3-open3d, python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_sdf_hollow_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --write-mesh="$tmp" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$tmp/ours.json" --benchmark_out_format=json >/dev/null

/usr/bin/python3 - "$tmp" <<'PY'
import json, statistics, sys, time
import numpy as np
import open3d as o3d

folder = sys.argv[1]
ours = {b["run_name"].split("/")[0]: b["real_time"] / 1000.0 for b in json.load(open(folder + "/ours.json"))["benchmarks"]
        if b.get("aggregate_name") == "median"}
vertices = np.fromfile(folder + "/vertices.f32", dtype="<f4").reshape(-1, 3)
triangles = np.fromfile(folder + "/triangles.i32", dtype="<i4").reshape(-1, 3)
ox, oy, oz, size, nx, ny, nz = open(folder + "/grid.txt").read().split()
origin, size, n = np.array([float(ox), float(oy), float(oz)]), float(size), (int(nx), int(ny), int(nz))
axes = [origin[a] + size * np.arange(n[a]) for a in range(3)]
centres = np.stack(np.meshgrid(*axes, indexing="ij"), axis=-1).reshape(-1, 3).astype(np.float32)
scene = o3d.t.geometry.RaycastingScene()
scene.add_triangles(o3d.core.Tensor(vertices), o3d.core.Tensor(triangles.astype(np.uint32)))
times = []
for _ in range(3):
    start = time.perf_counter()
    scene.compute_signed_distance(o3d.core.Tensor(centres))
    times.append(time.perf_counter() - start)
theirs = statistics.median(times)
print(f"triangles {len(triangles)}, grid {n[0]} x {n[1]} x {n[2]} ({len(centres)} voxels)")
print(f"signed distance field: ours {ours['BM_SignedDistanceField']:.2f} s, Open3D {theirs:.2f} s, "
      f"ratio {theirs / ours['BM_SignedDistanceField']:.1f}x")
print(f"hollowing (field, 16-bit volume, marching cubes): ours {ours['BM_HollowInset']:.2f} s")
PY
