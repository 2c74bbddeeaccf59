#!/usr/bin/python3
"""Times mean and Gaussian curvature of a torus of 1 million vertices, ours
(build/bench/mesh_analysis_bench) against VTK's vtkCurvatures on the same torus in the same
run. Every time is the median of three; prints the times and the ratios. Run from the
source root after building mesh_analysis_bench. Needs (reference only, not installed by
scripts/install-deps.sh): apt python3-vtk9, python3-numpy.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import vtk
from vtk.util import numpy_support

BENCH = sys.argv[1] if len(sys.argv) > 1 else "build/bench/mesh_analysis_bench"


def median_of(run, n=3):
    times = []
    for _ in range(n):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([BENCH, "--write-mesh=" + tmp, "--benchmark_filter=/1000",
                        "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json", "--benchmark_out=" + tmp + "/ours.json",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        pts = np.fromfile(tmp + "/torus.f32", dtype="<f4").reshape(-1, 3)
        tris = np.fromfile(tmp + "/torus.i32", dtype="<i4").reshape(-1, 3)
        ours = {b["run_name"].split("/")[0]: b for b in json.load(open(tmp + "/ours.json"))["benchmarks"]
                if b.get("aggregate_name") == "median"}

    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(pts, deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    offsets = np.arange(0, 3 * len(tris) + 1, 3, dtype=np.int64)
    cells.SetData(numpy_support.numpy_to_vtk(offsets, deep=True, array_type=vtk.VTK_ID_TYPE),
                  numpy_support.numpy_to_vtk(tris.reshape(-1).astype(np.int64), deep=True,
                                             array_type=vtk.VTK_ID_TYPE))
    poly.SetPolys(cells)

    def curvature(kind):
        def run():
            f = vtk.vtkCurvatures()
            f.SetInputData(poly)
            f.SetCurvatureType(kind)
            f.Update()
        return run

    print("%d vertices, %d triangles, %d cores" % (len(pts), len(tris), os.cpu_count()))
    for ours_name, vtk_name, kind in (("BM_MeanCurvature", "vtkCurvatures mean", vtk.VTK_CURVATURE_MEAN),
                                      ("BM_GaussianCurvature", "vtkCurvatures Gauss", vtk.VTK_CURVATURE_GAUSS)):
        seconds = median_of(curvature(kind))
        mine = ours[ours_name]["real_time"] / 1000.0
        print("%-22s ours %.3f s  %-20s %.3f s  VTK / ours %.2f" % (ours_name, mine, vtk_name, seconds,
                                                                     seconds / mine))


if __name__ == "__main__":
    main()
