#!/usr/bin/python3
"""Times mean and Gaussian curvature of a torus of 1 million vertices, ours
(build/bench/mesh_analysis_bench) against VTK's vtkCurvatures on the same torus in the same
run. Every time is the median of three; prints the times and the ratios. Run from the
source root after building mesh_analysis_bench. Needs (reference only, not installed by
scripts/install-deps.sh): apt python3-vtk9, python3-numpy.
"""
import json
import os
import subprocess
import sys
import tempfile

import vtk

from mesh_arrays import median_of, poly_data, read_mesh

BENCH = sys.argv[1] if len(sys.argv) > 1 else "build/bench/mesh_analysis_bench"


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([BENCH, "--write-mesh=" + tmp, "--benchmark_filter=/1000",
                        "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json", "--benchmark_out=" + tmp + "/ours.json",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        pts, tris = read_mesh(tmp + "/torus")
        ours = {b["run_name"].split("/")[0]: b for b in json.load(open(tmp + "/ours.json"))["benchmarks"]
                if b.get("aggregate_name") == "median"}

    poly = poly_data(pts, tris)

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
        seconds, _ = median_of(curvature(kind))
        mine = ours[ours_name]["real_time"] / 1000.0
        print("%-22s ours %.3f s  %-20s %.3f s  VTK / ours %.2f" % (ours_name, mine, vtk_name, seconds,
                                                                     seconds / mine))


if __name__ == "__main__":
    main()
