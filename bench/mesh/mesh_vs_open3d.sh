#!/usr/bin/env bash
# Times a triangle soup to a connected mesh with normals, area and volume, ours
# (build/bench/mesh_bench) against Open3D's remove_duplicated_vertices +
# compute_vertex_normals + get_volume on the same triangles in the same run, at 0.5, 1
# and 2 million triangles, and prints the ratios. Run from the source root after
# building mesh_bench. Needs (reference only, not installed by scripts/install-deps.sh):
# apt python3-open3d, python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --write-soups="$tmp" --benchmark_filter='BM_SoupToMeshAreaVolume' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$tmp/ours.json" --benchmark_out_format=json >/dev/null

/usr/bin/python3 - "$tmp" <<'PY'
import json, multiprocessing, sys, time
import numpy as np
import open3d as o3d

folder = sys.argv[1]
# Open3D's get_volume first proves the mesh watertight, with a self-intersection test
# whose cost grows quadratically; each such run is given at most this many seconds.
VOLUME_LIMIT = 120


def soup_mesh(n):
    soup = np.fromfile("%s/soup_%d.f64" % (folder, n), dtype="<f8").reshape(-1, 3)
    tris = np.arange(len(soup), dtype=np.int32).reshape(-1, 3)
    return o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(soup), o3d.utility.Vector3iVector(tris))


def weld_and_normals(mesh):
    mesh.remove_duplicated_vertices()
    mesh.compute_vertex_normals()


def full_run(n, result):
    mesh = soup_mesh(n)
    start = time.perf_counter()
    weld_and_normals(mesh)
    volume = mesh.get_volume()
    result.put((time.perf_counter() - start, volume))


ours = {}
for b in json.load(open(folder + "/ours.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[int(b["run_name"].split("/")[1])] = (b["real_time"] / 1000.0, b["volume"])

print("%10s %10s %16s %8s %22s %8s %14s %14s" % ("triangles", "ours s", "o3d weld+norm s", "ratio",
                                               "o3d +get_volume s", "ratio", "our volume", "o3d volume"))
for n in sorted(ours):
    times = []
    for _ in range(3):
        mesh = soup_mesh(n)
        start = time.perf_counter()
        weld_and_normals(mesh)
        times.append(time.perf_counter() - start)
    weld = sorted(times)[1]
    result = multiprocessing.Queue()
    child = multiprocessing.Process(target=full_run, args=(n, result))
    child.start()
    child.join(VOLUME_LIMIT)
    if child.is_alive():
        child.terminate()
        full, volume, ratio = "> %d" % VOLUME_LIMIT, float("nan"), "> %.0f" % (VOLUME_LIMIT / ours[n][0])
    else:
        seconds, volume = result.get()
        full, ratio = "%.3f" % seconds, "%.2f" % (seconds / ours[n][0])
    t, v = ours[n]
    print("%10d %10.3f %16.3f %8.2f %22s %8s %14.3f %14.3f" % (n, t, weld, weld / t, full, ratio, v, volume))
print("ours: weld, consolidate, manifold test, normals, area and volume (median of 3)")
print("ratio: Open3D's time / ours (above 1: ours is faster)")
PY
