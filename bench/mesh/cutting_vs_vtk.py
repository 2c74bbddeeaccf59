#!/usr/bin/python3
"""Times cropping and sections of a torus of 2 million triangles, ours
(build/bench/mesh_cutting_bench) against VTK on the same torus in the same run:
vtkClipPolyData by the plane z = 10.3 (the straight crop), the same followed by vtkCutter,
vtkStripper and vtkContourTriangulator for the cap (the capped crop), and vtkCutter with
vtkStripper at 100 planes (the sections). Every time is the median of three; prints the
times, the ratios and the kept triangles and section lines of both. Run from the source
root after building mesh_cutting_bench. Needs (reference only, not installed by
scripts/install-deps.sh): apt python3-vtk9, python3-numpy.
"""
import json
import subprocess
import sys
import tempfile

import vtk

from mesh_arrays import median_of, poly_data, read_mesh

BENCH = sys.argv[1] if len(sys.argv) > 1 else "build/bench/mesh_cutting_bench"
CUT = 10.3


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([BENCH, "--write-mesh=" + tmp, "--benchmark_filter=/2000",
                        "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json", "--benchmark_out=" + tmp + "/ours.json",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        pts, tris = read_mesh(tmp + "/torus")
        ours = {b["run_name"].split("/")[0]: b for b in json.load(open(tmp + "/ours.json"))["benchmarks"]
                if b.get("aggregate_name") == "median"}

    poly = poly_data(pts, tris)

    def plane(z):
        p = vtk.vtkPlane()
        p.SetOrigin(0, 0, z)
        p.SetNormal(0, 0, -1)  # keeps z <= z
        return p

    def clip():
        f = vtk.vtkClipPolyData()
        f.SetInputData(poly)
        f.SetClipFunction(plane(CUT))
        f.Update()
        return f.GetOutput()

    def clip_and_cap():
        kept = clip()
        cutter = vtk.vtkCutter()
        cutter.SetInputData(poly)
        cutter.SetCutFunction(plane(CUT))
        stripper = vtk.vtkStripper()
        stripper.SetInputConnection(cutter.GetOutputPort())
        cap = vtk.vtkContourTriangulator()
        cap.SetInputConnection(stripper.GetOutputPort())
        append = vtk.vtkAppendPolyData()
        append.AddInputData(kept)
        append.AddInputConnection(cap.GetOutputPort())
        append.Update()
        return append.GetOutput()

    def sections():
        lines = 0
        for k in range(100):
            cutter = vtk.vtkCutter()
            cutter.SetInputData(poly)
            cutter.SetCutFunction(plane(-39.5 + 0.79 * k))
            stripper = vtk.vtkStripper()
            stripper.SetInputConnection(cutter.GetOutputPort())
            stripper.JoinContiguousSegmentsOn()
            stripper.Update()
            lines += stripper.GetOutput().GetNumberOfLines()
        return lines

    rows = [("BM_CropStraight", "vtkClipPolyData", clip, lambda r: r.GetNumberOfCells(), "kept"),
            ("BM_CropCapped", "vtkClipPolyData + cap", clip_and_cap, lambda r: r.GetNumberOfCells(), "kept"),
            ("BM_HundredSections", "vtkCutter + vtkStripper x100", sections, lambda r: r, "lines")]
    print("%d triangles" % len(tris))
    for ours_name, vtk_name, run, count, what in rows:
        seconds, result = median_of(run)
        mine = ours[ours_name]["real_time"] / 1000.0
        print("%-20s ours %.3f s (%s %d)  %-30s %.3f s (%s %d)  VTK / ours %.2f" % (
            ours_name, mine, what, ours[ours_name][what], vtk_name, seconds, what, count(result),
            seconds / mine))


if __name__ == "__main__":
    main()
