#!/usr/bin/env bash
# Times ten uniform smoothing passes of a noisy torus of 1 million triangles (ROWS=1414:
# 2 million), ours (build/bench/mesh_smoothing_bench, every core) against VTK's
# vtkSmoothPolyDataFilter (10 iterations, relaxation 0.45, no feature edges), VTK's
# vtkWindowedSincPolyDataFilter (10 iterations, pass band 0.1) and Open3D's filter_smooth_laplacian
# (10 iterations, lambda 0.45) and filter_smooth_taubin (5 iterations: 10 steps) on the
# same torus in the same run, prints the ratios and how far our result lies from VTK's
# (VTK moves the points in place in index order, ours all at once from the last pass, so
# after ten passes they differ by a fraction of the noise).
# Every time is the median of three. Run from the source root after building
# mesh_smoothing_bench. Needs (reference only, not installed by scripts/install-deps.sh):
# apt python3-vtk9, python3-open3d, python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_smoothing_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rows=${ROWS:-1000}
"$bench" --rows="$rows" --write-mesh="$tmp" --benchmark_filter="BM_SmoothTenPasses/$rows/" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$tmp/ours.json" \
  --benchmark_out_format=json >/dev/null

/usr/bin/python3 - "$tmp" <<'PY'
import json, statistics, sys, time
import numpy as np
import open3d as o3d
import vtk
from vtk.util import numpy_support

folder = sys.argv[1]
pts = np.fromfile(folder + "/torus.f32", dtype="<f4").reshape(-1, 3)
tris = np.fromfile(folder + "/torus.i32", dtype="<i4").reshape(-1, 3)
ours_pts = np.fromfile(folder + "/smoothed.f32", dtype="<f4").reshape(-1, 3)
ours = [b for b in json.load(open(folder + "/ours.json"))["benchmarks"] if b.get("aggregate_name") == "median"][0]
ours_s = ours["real_time"] / 1000.0

poly = vtk.vtkPolyData()
points = vtk.vtkPoints()
points.SetData(numpy_support.numpy_to_vtk(pts, deep=True))
poly.SetPoints(points)
cells = vtk.vtkCellArray()
offsets = np.arange(0, 3 * len(tris) + 1, 3, dtype=np.int64)
cells.SetData(numpy_support.numpy_to_vtk(offsets, deep=True, array_type=vtk.VTK_ID_TYPE),
              numpy_support.numpy_to_vtk(tris.reshape(-1).astype(np.int64), deep=True, array_type=vtk.VTK_ID_TYPE))
poly.SetPolys(cells)


def median_of(run, n=3):
    times, result = [], None
    for _ in range(n):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def vtk_run():
    f = vtk.vtkSmoothPolyDataFilter()
    f.SetInputData(poly)
    f.SetNumberOfIterations(10)
    f.SetRelaxationFactor(float(np.float32(0.45)))
    f.SetConvergence(0.0)
    f.FeatureEdgeSmoothingOff()
    f.Update()
    return numpy_support.vtk_to_numpy(f.GetOutput().GetPoints().GetData())


def sinc_run():
    f = vtk.vtkWindowedSincPolyDataFilter()
    f.SetInputData(poly)
    f.SetNumberOfIterations(10)
    f.SetPassBand(0.1)
    f.FeatureEdgeSmoothingOff()
    f.BoundarySmoothingOn()
    f.NonManifoldSmoothingOn()
    f.Update()
    return f.GetOutput()


def o3d_mesh():
    return o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(pts.astype(np.float64)),
                                     o3d.utility.Vector3iVector(tris))


vtk_s, vtk_pts = median_of(vtk_run)
sinc_s, _ = median_of(sinc_run)
laplacian_s, _ = median_of(lambda: o3d_mesh().filter_smooth_laplacian(number_of_iterations=10, lambda_filter=0.45))
taubin_s, _ = median_of(lambda: o3d_mesh().filter_smooth_taubin(number_of_iterations=5))
# Building the Open3D mesh is not part of its filter's time.
build_s, _ = median_of(o3d_mesh)

print("%d triangles, 10 passes" % len(tris))
print("%-44s %9.3f s" % ("ours (every core)", ours_s))
for name, seconds in (("vtkSmoothPolyDataFilter", vtk_s),
                      ("vtkWindowedSincPolyDataFilter", sinc_s),
                      ("open3d filter_smooth_laplacian", laplacian_s - build_s),
                      ("open3d filter_smooth_taubin (5 x 2 steps)", taubin_s - build_s)):
    print("%-44s %9.3f s   ratio %6.2f" % (name, seconds, seconds / ours_s))
print("ratio: the other's time / ours (above 1: ours is faster)")
print("largest distance of our result from VTK's: %.2e (torus radii 100 and 40)"
      % np.abs(ours_pts.astype(np.float64) - vtk_pts).max())
PY
