#!/usr/bin/python3
"""Times the union and difference of two offset spheres of 500 thousand triangles each,
ours (build/bench/mesh_boolean_bench) against VTK's vtkBooleanOperationPolyDataFilter on
the same spheres in the same run, and prints the times, their ratios and both results'
triangle counts and volumes (vtkMassProperties). VTK runs in a child process that is
ended after LIMIT seconds (default 1200); a VTK time is then reported as "more than".
Run from the source root after building mesh_boolean_bench:
    /usr/bin/python3 bench/mesh/boolean_vs_vtk.py [bench] [limit]
Needs (reference only, not installed by scripts/install-deps.sh): apt python3-vtk9,
python3-numpy.
"""
import json
import multiprocessing
import subprocess
import sys
import tempfile
import time

from mesh_arrays import poly_data, read_mesh

BENCH = sys.argv[1] if len(sys.argv) > 1 else "build/bench/mesh_boolean_bench"
LIMIT = float(sys.argv[2]) if len(sys.argv) > 2 else 1200.0


def load(folder, name):
    return poly_data(*read_mesh("%s/%s" % (folder, name)))


def vtk_boolean(folder, operation, out):
    import vtk
    a, b = load(folder, "a"), load(folder, "b")
    op = vtk.vtkBooleanOperationPolyDataFilter()
    op.SetOperation(operation)
    op.SetInputData(0, a)
    op.SetInputData(1, b)
    start = time.perf_counter()
    op.Update()
    seconds = time.perf_counter() - start
    mass = vtk.vtkMassProperties()
    tri = vtk.vtkTriangleFilter()
    tri.SetInputData(op.GetOutput())
    mass.SetInputConnection(tri.GetOutputPort())
    mass.Update()
    out.put((seconds, op.GetOutput().GetNumberOfCells(), mass.GetVolume()))


def timed_vtk(folder, operation):
    out = multiprocessing.Queue()
    child = multiprocessing.Process(target=vtk_boolean, args=(folder, operation, out))
    child.start()
    child.join(LIMIT)
    if child.is_alive():
        child.terminate()
        return None
    return out.get()


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([BENCH, "--write-mesh=" + tmp, "--benchmark_filter=/500000",
                        "--benchmark_format=json", "--benchmark_out=" + tmp + "/ours.json",
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL)
        ours = {b["run_name"].split("/")[0]: b for b in json.load(open(tmp + "/ours.json"))["benchmarks"]}
        for name, operation in (("BM_BooleanUnion", 0), ("BM_BooleanDifference", 2)):
            mine = ours[name]
            seconds = mine["real_time"] / 1000.0
            theirs = timed_vtk(tmp, operation)
            label = name[len("BM_Boolean"):].lower()
            print("%s: ours %.2f s (%d triangles in, %d out, volume %.6g)" %
                  (label, seconds, mine["triangles"], mine["result"], mine["volume"]))
            if theirs is None:
                print("  VTK more than %.0f s (ended): ratio more than %.0f" % (LIMIT, LIMIT / seconds))
            else:
                print("  VTK %.2f s (%d triangles out, volume %.6g): VTK / ours = %.1f" %
                      (theirs[0], theirs[1], theirs[2], theirs[0] / seconds))


if __name__ == "__main__":
    main()
