#!/usr/bin/python3
"""Makes the mesh-file fixtures of tests/data/mesh/files and their reference figures.

Outside files: OpenSCAD (apt: openscad) exports a small holed prism as text STL and OFF;
`assimp export` (apt: assimp-utils) converts the OFF to binary PLY, text PLY, binary STL
and OBJ. Our files: the mesh tests write the OFF through our PLY and STL writers into this
folder when MORVANE_MESH_FILE_FIXTURES names it. python3-open3d reads every file (vertex and
triangle arrays) and admesh (apt: admesh) measures the STL files; the figures go to
references.json. Run by hand after building mesh_tests:
    /usr/bin/python3 tests/tools/mesh_file_fixtures.py build/tests/mesh/mesh_tests
"""
import json
import os
import re
import subprocess
import sys

import numpy as np
import open3d as o3d

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "data", "mesh", "files"))
SCAD = "difference() { cylinder(h=10, r=6, $fn=8); translate([0,0,-1]) cylinder(h=12, r=2, $fn=6); }\n"


def run(*args, env=None):
    subprocess.run(args, check=True, cwd=OUT, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def admesh(name):
    text = subprocess.run(["admesh", name], cwd=OUT, capture_output=True, text=True, check=True).stdout
    facets = int(re.search(r"Number of facets\s*:\s*(\d+)", text).group(1))
    volume = float(re.search(r"Volume\s*:\s*([-\d.eE+]+)", text).group(1))
    return {"facets": facets, "volume": volume}


def open3d_arrays(name):
    path = os.path.join(OUT, name)
    if name.endswith(".off"):  # open3d wants the counts on a line of their own
        with open(path) as f:
            head, rest = f.read().split("\n", 1)
        path = os.path.join(OUT, "split_header.off")
        with open(path, "w") as f:
            f.write(head.replace(" ", "\n", 1) + "\n" + rest)
    mesh = o3d.io.read_triangle_mesh(path)
    if name.endswith(".off"):
        os.remove(path)
    return {"vertices": np.asarray(mesh.vertices).round(6).tolist(),
            "triangles": np.asarray(mesh.triangles).tolist()}


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "prism.scad"), "w") as f:
        f.write(SCAD)
    run("openscad", "-o", "openscad_prism.stl", "prism.scad")
    run("openscad", "-o", "openscad_prism.off", "prism.scad")
    os.remove(os.path.join(OUT, "prism.scad"))
    run("assimp", "export", "openscad_prism.off", "assimp_prism_binary.ply", "-fplyb")
    run("assimp", "export", "openscad_prism.off", "assimp_prism_text.ply", "-fply")
    run("assimp", "export", "openscad_prism.off", "assimp_prism.stl", "-fstlb")
    run("assimp", "export", "openscad_prism.off", "assimp_prism.obj", "-fobjnomtl")
    env = dict(os.environ, MORVANE_MESH_FILE_FIXTURES=OUT)
    subprocess.run([os.path.abspath(sys.argv[1]), "--gtest_filter=MeshFileReferences.OurFiles*"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    refs = {
        "openscad_prism.stl": {"admesh": admesh("openscad_prism.stl")},
        "ours_prism.stl": {"admesh": admesh("ours_prism.stl")},
        "assimp_prism.stl": {"admesh": admesh("assimp_prism.stl")},
    }
    for name in ("openscad_prism.off", "assimp_prism.obj", "assimp_prism_binary.ply", "assimp_prism_text.ply",
                 "ours_prism_binary.ply", "ours_prism_text.ply"):
        refs.setdefault(name, {})["open3d"] = open3d_arrays(name)
    with open(os.path.join(OUT, "references.json"), "w") as f:
        json.dump(refs, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
