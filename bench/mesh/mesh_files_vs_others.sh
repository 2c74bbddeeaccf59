#!/usr/bin/env bash
# Times reading and writing binary PLY and STL of 2 million triangles and OBJ of 1 million:
# ours (build/bench/mesh_files_bench; a read includes connectivity, the manifold test and
# normals), Open3D's read_triangle_mesh / write_triangle_mesh and `assimp export` (a read
# and a write) on the same files in the same run. Run from the source root after building
# mesh_files_bench. Needs (reference only, not installed by scripts/install-deps.sh): apt
# python3-open3d, assimp-utils.
set -euo pipefail
bench=${1:-build/bench/mesh_files_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --keep-files="$tmp" --benchmark_min_time=0.5 | grep BM_

/usr/bin/python3 - "$tmp" <<'PY'
import os, subprocess, sys, time
import open3d as o3d

folder = sys.argv[1]
for name in ("torus_2m.ply", "torus_2m.stl", "torus_1m.obj"):
    path = os.path.join(folder, name)
    t = time.perf_counter()
    mesh = o3d.io.read_triangle_mesh(path)
    read = time.perf_counter() - t
    out = os.path.join(folder, "o3d_" + name)
    t = time.perf_counter()
    written = o3d.io.write_triangle_mesh(out, mesh, write_ascii=False)
    write = time.perf_counter() - t
    t = time.perf_counter()
    subprocess.run(["assimp", "export", path, os.path.join(folder, "assimp_" + name)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    assimp = time.perf_counter() - t
    print("%-14s open3d read %7.0f ms  write %7.0f ms%s   assimp read+write %7.0f ms  (%d triangles)"
          % (name, read * 1000, write * 1000, "" if written else " (failed)", assimp * 1000, len(mesh.triangles)))
PY
