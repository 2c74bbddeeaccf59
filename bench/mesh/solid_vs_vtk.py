#!/usr/bin/python3
"""Times the cut along the crossing of two crossing tori of 500 thousand triangles each, ours
(build/bench/mesh_solid_bench, seam width 30: the crossing triangles found and removed)
against python3-vtk9's vtkIntersectionPolyDataFilter on the same tori in the same run
(the crossing curve, without splitting the inputs). Every time is the median of three;
prints the times, the ratio, our crossing band and VTK's crossing segments. Run from the
source root after building mesh_solid_bench. Needs (reference only, not installed by
scripts/install-deps.sh): apt python3-vtk9, python3-numpy.
"""
import json
import subprocess
import sys
import tempfile

import vtk

from mesh_arrays import median_of, poly_data, read_mesh

BENCH = sys.argv[1] if len(sys.argv) > 1 else "build/bench/mesh_solid_bench"


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([BENCH, "--write-mesh=" + tmp, "--benchmark_filter=BM_IntersectCut/300",
                        "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                        "--benchmark_format=json", "--benchmark_out=" + tmp + "/ours.json",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        a, b = poly_data(*read_mesh(tmp + "/a")), poly_data(*read_mesh(tmp + "/b"))
        ours = [r for r in json.load(open(tmp + "/ours.json"))["benchmarks"]
                if r.get("aggregate_name") == "median"][0]

    def crossing():
        f = vtk.vtkIntersectionPolyDataFilter()
        f.SetInputData(0, a)
        f.SetInputData(1, b)
        f.SplitFirstOutputOff()
        f.SplitSecondOutputOff()
        f.Update()
        return f.GetOutput().GetNumberOfCells()

    seconds, segments = median_of(crossing)
    mine = ours["real_time"] / 1000.0
    print("%d + %d triangles" % (a.GetNumberOfCells(), b.GetNumberOfCells()))
    print("cut, ours %.3f s (removed %d triangles)  vtkIntersectionPolyDataFilter %.3f s (%d segments)"
          "  VTK / ours %.1f" % (mine, a.GetNumberOfCells() - ours["kept"], seconds, segments,
                                 seconds / mine))


if __name__ == "__main__":
    main()
