#!/usr/bin/env bash
# Times reading and writing binary PLY and STL of 2 million triangles and OBJ of 1 million:
# ours (build/bench/mesh_files_bench; a read includes connectivity, the manifold test and
# normals), VTK's PLY and STL readers and writers, and, where installed, Open3D's
# read_triangle_mesh / write_triangle_mesh and `assimp export` (a read and a write) on the
# same files in the same run (medians of three). Run from the source root after building
# mesh_files_bench. Needs (reference only, not installed by scripts/install-deps.sh): apt
# python3-vtk9; optionally python3-open3d (pip), assimp-utils.
set -euo pipefail
bench=${1:-build/bench/mesh_files_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --keep-files="$tmp" --benchmark_min_time=0.5 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true | grep _median

/usr/bin/python3 - "$tmp" <<'PY'
import os, shutil, subprocess, sys, time
import vtk

folder = sys.argv[1]


def median_ms(run, n=3):
    times, result = [], None
    for _ in range(n):
        t = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - t)
    return sorted(times)[n // 2] * 1000, result


for name, reader, writer in (("torus_2m.ply", vtk.vtkPLYReader, vtk.vtkPLYWriter),
                             ("torus_2m.stl", vtk.vtkSTLReader, vtk.vtkSTLWriter)):
    path = os.path.join(folder, name)

    def read():
        r = reader()
        r.SetFileName(path)
        r.Update()
        return r.GetOutput()

    def write(mesh):
        w = writer()
        w.SetFileName(os.path.join(folder, "vtk_" + name))
        w.SetInputData(mesh)
        w.SetFileTypeToBinary()
        w.Write()

    read_ms, mesh = median_ms(read)
    write_ms, _ = median_ms(lambda: write(mesh))
    print("%-14s vtk    read %7.0f ms  write %7.0f ms  (%d triangles)" % (name, read_ms, write_ms, mesh.GetNumberOfPolys()))

try:
    import open3d as o3d
except ImportError:
    sys.exit(print("open3d not installed: not timed"))
for name in ("torus_2m.ply", "torus_2m.stl", "torus_1m.obj"):
    path = os.path.join(folder, name)
    t = time.perf_counter()
    mesh = o3d.io.read_triangle_mesh(path)
    read = time.perf_counter() - t
    out = os.path.join(folder, "o3d_" + name)
    t = time.perf_counter()
    written = o3d.io.write_triangle_mesh(out, mesh, write_ascii=False)
    write = time.perf_counter() - t
    if not shutil.which("assimp"):
        print("%-14s open3d read %7.0f ms  write %7.0f ms" % (name, read * 1000, write * 1000))
        continue
    t = time.perf_counter()
    subprocess.run(["assimp", "export", path, os.path.join(folder, "assimp_" + name)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assimp = time.perf_counter() - t
    print("%-14s open3d read %7.0f ms  write %7.0f ms%s   assimp read+write %7.0f ms  (%d triangles)"
          % (name, read * 1000, write * 1000, "" if written else " (failed)", assimp * 1000, len(mesh.triangles)))
PY
