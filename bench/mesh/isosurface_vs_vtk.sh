#!/usr/bin/env bash
# Times the isosurface builders (build/bench/mesh_isosurface_bench) against VTK's
# vtkFlyingEdges3D and vtkMarchingCubes on the same 512 x 512 x 400 voxels at the same
# level in the same run, and prints the ratios; with python3-skimage present it times
# skimage.measure.marching_cubes too. Every time is the median of three. Run from the
# source root after building mesh_isosurface_bench; further builds of it named as
# arguments (an earlier version, say) run in the same run. Needs (reference only, not
# installed by scripts/install-deps.sh): apt python3-vtk9, python3-numpy, optionally
# python3-skimage.
set -euo pipefail
benches=("${@:-build/bench/mesh_isosurface_bench}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for i in "${!benches[@]}"; do
  "${benches[$i]}" --write-volume="$tmp/volume.u16" --benchmark_filter=/4/ --benchmark_repetitions=3 \
    --benchmark_format=json --benchmark_out="$tmp/ours$i.json" --benchmark_out_format=json >/dev/null
done

/usr/bin/python3 - "$tmp" "${benches[@]}" <<'PY'
import json, statistics, sys, time
import numpy as np
import vtk
from vtk.util import numpy_support

folder = sys.argv[1]
nx, ny, nz = 512, 512, 400
level = float(np.float32(1000 + 0.1))
voxels = np.fromfile(folder + "/volume.u16", dtype="<u2")
image = vtk.vtkImageData()
image.SetDimensions(nx, ny, nz)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels, deep=True))


def median_of(run, n=3):
    times = []
    for _ in range(n):
        t = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - t)
    return statistics.median(times) * 1000, result


def vtk_filter(cls):
    def run():
        f = cls()
        f.SetInputData(image)
        f.SetValue(0, level)
        f.ComputeNormalsOn()
        f.Update()
        return f.GetOutput().GetNumberOfPolys()
    return run


smp = vtk.vtkSMPTools()
refs = {"vtkFlyingEdges3D (%s, %d threads)" % (smp.GetBackend(), smp.GetEstimatedNumberOfThreads()):
        median_of(vtk_filter(vtk.vtkFlyingEdges3D))}
# Our builders sweep slabs of z on every core; flying edges on one thread is shown too.
smp.SetBackend("Sequential")
refs["vtkFlyingEdges3D (1 thread)"] = median_of(vtk_filter(vtk.vtkFlyingEdges3D))
refs["vtkMarchingCubes"] = median_of(vtk_filter(vtk.vtkMarchingCubes))
try:
    from skimage import measure
    vol = voxels.reshape(nz, ny, nx)
    refs["skimage marching_cubes"] = median_of(lambda: len(measure.marching_cubes(vol, level)[1]))
except ImportError:
    print("python3-skimage not installed: skimage not timed")

print("%-32s %12s %12s" % ("512 x 512 x 400", "ms", "triangles"))
for name, (ms, tris) in refs.items():
    print("%-32s %12.0f %12d" % (name, ms, tris))
fe = next(ms for name, (ms, _) in refs.items() if "threads" in name)
for i, bench in enumerate(sys.argv[2:]):
    print("== %s" % bench)
    runs = json.load(open("%s/ours%d.json" % (folder, i)))["benchmarks"]
    for b in runs:
        if b.get("aggregate_name") != "median":
            continue
        ms = b["real_time"]
        print("%-32s %12.0f %12d  %.2fx flying edges on every core" % (b["run_name"], ms, b.get("triangles", 0), ms / fe))
PY
