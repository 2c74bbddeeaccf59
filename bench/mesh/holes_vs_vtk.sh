#!/usr/bin/env bash
# Times detecting and filling all 500 holes of the holed torus of 1 million triangles
# (build/bench/mesh_holes_bench) against VTK's vtkFillHolesFilter (hole size unlimited) on
# the same triangles in the same run, prints the ratio, and checks both fills with
# vtkFeatureEdges (boundary edges left) and vtkMassProperties (area added). Every time is
# the median of three. Run from the source root after building mesh_holes_bench. Needs
# (reference only, not installed by scripts/install-deps.sh): apt python3-vtk9,
# python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_holes_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --write-mesh="$tmp" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$tmp/ours.json" --benchmark_out_format=json >/dev/null

PYTHONPATH=$(dirname "$0") /usr/bin/python3 - "$tmp" <<'PY'
import json, statistics, sys, time
import numpy as np
import vtk

from mesh_arrays import poly_data

folder = sys.argv[1]
pts = np.fromfile(folder + "/holed.f32", dtype="<f4").reshape(-1, 3)
holed = np.fromfile(folder + "/holed.i32", dtype="<i4").reshape(-1, 3)
filled = np.fromfile(folder + "/filled.i32", dtype="<i4").reshape(-1, 3)
runs = {}
for b in json.load(open(folder + "/ours.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        runs[int(b["run_name"].split("/")[1])] = b


def poly_of(tris):
    return poly_data(pts, tris)


def boundary_edges(poly):
    fe = vtk.vtkFeatureEdges()
    fe.SetInputData(poly)
    fe.BoundaryEdgesOn()
    fe.FeatureEdgesOff()
    fe.ManifoldEdgesOff()
    fe.NonManifoldEdgesOff()
    fe.Update()
    return fe.GetOutput().GetNumberOfLines()


def area(poly):
    tri = vtk.vtkTriangleFilter()
    tri.SetInputData(poly)
    tri.Update()
    mp = vtk.vtkMassProperties()
    mp.SetInputData(tri.GetOutput())
    mp.Update()
    return mp.GetSurfaceArea()


holed_poly = poly_of(holed)
times, vtk_out = [], None
for _ in range(3):
    f = vtk.vtkFillHolesFilter()
    f.SetInputData(holed_poly)
    f.SetHoleSize(1e9)
    start = time.perf_counter()
    f.Update()
    times.append(time.perf_counter() - start)
    vtk_out = f.GetOutput()
vtk_s = statistics.median(times)
ours_poly = poly_of(filled)
before = area(holed_poly)

print("%d triangles with holes" % len(holed))
for holes, b in sorted(runs.items()):
    print("ours, %3d holes, %7d boundary edges: %8.1f ms  (%.0f ns per boundary edge)"
          % (holes, b["boundaryEdges"], b["real_time"], b["nsPerBoundaryEdge"] * 1e9))
ours_s = runs[500]["real_time"] / 1000.0
print("vtkFillHolesFilter, 500 holes:              %8.1f ms   ratio %.2f (above 1: ours is faster)"
      % (vtk_s * 1000, vtk_s / ours_s))
print("boundary edges: holed %d, ours filled %d, vtk filled %d"
      % (boundary_edges(holed_poly), boundary_edges(ours_poly), boundary_edges(vtk_out)))
print("area added: ours %.3f, vtk %.3f" % (area(ours_poly) - before, area(vtk_out) - before))
PY
