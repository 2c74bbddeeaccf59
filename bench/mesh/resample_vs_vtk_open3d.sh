#!/usr/bin/env bash
# Times decimation of a torus of 0.5, 1 and 2 million triangles to a tenth, ours
# (build/bench/mesh_resample_bench) against VTK's vtkQuadricDecimation and Open3D's
# simplify_quadric_decimation on the same tori in the same run, and our one remeshing
# iteration of the 500 thousand triangle torus. Run from the source root after building
# mesh_resample_bench. Needs (reference only, not installed by scripts/install-deps.sh):
# apt python3-vtk9, python3-open3d, python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_resample_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --write-mesh="$tmp" --benchmark_format=json --benchmark_out="$tmp/ours.json" \
  --benchmark_out_format=json >/dev/null

PYTHONPATH=$(dirname "$0") /usr/bin/python3 - "$tmp" <<'PY'
import json, sys, time
import numpy as np
import open3d as o3d
import vtk

from mesh_arrays import poly_data, read_mesh

folder = sys.argv[1]
ours = {b["name"]: b for b in json.load(open(folder + "/ours.json"))["benchmarks"]}
for rows in (707, 1000, 1414):
    pts, tris = read_mesh("%s/torus_%d" % (folder, rows))
    poly = poly_data(pts, tris)
    start = time.perf_counter()
    q = vtk.vtkQuadricDecimation()
    q.SetInputData(poly)
    q.SetTargetReduction(0.9)
    q.Update()
    vtk_s = time.perf_counter() - start
    mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(pts.astype(np.float64)),
                                     o3d.utility.Vector3iVector(tris))
    start = time.perf_counter()
    o3d_mesh = mesh.simplify_quadric_decimation(target_number_of_triangles=len(tris) // 10)
    o3d_s = time.perf_counter() - start
    our = ours["BM_DecimateToATenth/%d/iterations:1" % rows]
    print("decimate %d triangles to a tenth: ours %.2f s (%d vertices), VTK %.2f s (%d), Open3D %.2f s (%d)"
          % (len(tris), our["real_time"], our["vertices"], vtk_s, q.GetOutput().GetNumberOfPoints(), o3d_s,
             len(o3d_mesh.vertices)))
remesh = ours["BM_RemeshOnce/707/iterations:1"]
print("remesh 500000 triangles once at the average edge length: ours %.2f s (%d triangles after)"
      % (remesh["real_time"], remesh["triangles"]))
PY
