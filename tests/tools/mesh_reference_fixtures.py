#!/usr/bin/python3
"""Makes the mesh fixtures of tests/data/mesh and their reference figures.

OpenSCAD (apt: openscad) writes four small meshes as OFF files; python3-open3d and
admesh (apt: python3-open3d, admesh) measure them. The tests read the OFF files and
compare the mesh code's counts, volume and area with references.json. Run by hand:
    /usr/bin/python3 tests/tools/mesh_reference_fixtures.py
"""
import json
import math
import os
import re
import subprocess
import tempfile

import numpy as np
import open3d as o3d

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "mesh")


def mobius_scad(n=24, r=10.0, w=3.0):
    pts, faces = [], []
    for i in range(n):
        t = 2 * math.pi * i / n
        for s in (-w, w):
            a = t / 2
            pts.append([(r + s * math.cos(a)) * math.cos(t), (r + s * math.cos(a)) * math.sin(t), s * math.sin(a)])
    for i in range(n):
        a, b = 2 * i, 2 * i + 1
        if i + 1 < n:
            c, d = 2 * (i + 1), 2 * (i + 1) + 1
        else:  # the half twist joins the last rung to the first one reversed
            c, d = 1, 0
        faces += [[a, c, b], [b, c, d]]
    return "polyhedron(points=%s, faces=%s);" % (json.dumps(pts), json.dumps(faces))


MODELS = {
    "cube_with_cavity": "difference(){cube(20,center=true); sphere(6,$fn=10);}",
    "torus": "rotate_extrude($fn=16) translate([10,0,0]) circle(3,$fn=8);",
    "cubes_sharing_edge": "cube(10); translate([10,10,0]) cube(10);",
    "mobius": mobius_scad(),
}


def openscad(code, target):
    with tempfile.NamedTemporaryFile("w", suffix=".scad", delete=False) as f:
        f.write(code)
        name = f.name
    try:
        subprocess.run(["openscad", "-o", target, name], check=True, capture_output=True)
    finally:
        os.unlink(name)


def read_off(path):
    with open(path) as f:
        words = [w for line in f for w in line.split("#")[0].split()]
    assert words[0] == "OFF"
    nv, nf = int(words[1]), int(words[2])
    pos = 4
    verts = np.array(words[pos:pos + 3 * nv], dtype=float).reshape(nv, 3)
    pos += 3 * nv
    tris = []
    for _ in range(nf):
        k = int(words[pos])
        idx = [int(w) for w in words[pos + 1:pos + 1 + k]]
        pos += 1 + k
        tris += [[idx[0], idx[j], idx[j + 1]] for j in range(1, k - 1)]
    return verts, np.array(tris, dtype=np.int32)


def write_off(path, verts, tris):
    with open(path, "w") as f:
        f.write("OFF\n%d %d 0\n" % (len(verts), len(tris)))
        for v in verts:
            f.write("%r %r %r\n" % tuple(float(c) for c in v))
        for t in tris:
            f.write("3 %d %d %d\n" % tuple(t))


def admesh_figures(verts, tris):
    with tempfile.TemporaryDirectory() as d:
        stl = os.path.join(d, "m.stl")
        with open(stl, "w") as f:
            f.write("solid m\n")
            for t in tris:
                f.write(" facet normal 0 0 0\n  outer loop\n")
                for i in t:
                    f.write("   vertex %r %r %r\n" % tuple(float(c) for c in verts[i]))
                f.write("  endloop\n endfacet\n")
            f.write("endsolid m\n")
        out = subprocess.run(["admesh", stl], capture_output=True, text=True).stdout
    figures = {}
    for key, pattern in (("volume", r"Volume\s*:\s*([-0-9.e+]+)"), ("facets", r"Number of facets\s*:\s*(\d+)"),
                         ("parts", r"Number of parts\s*:\s*(\d+)")):
        m = re.search(pattern, out)
        if m:
            figures[key] = float(m.group(1))
    return figures


def main():
    refs = {}
    for name, code in MODELS.items():
        off = os.path.join(OUT, name + ".off")
        with tempfile.TemporaryDirectory() as d:
            raw = os.path.join(d, "raw.off")
            openscad(code, raw)
            verts, tris = read_off(raw)
        write_off(off, verts, tris)
        mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(verts), o3d.utility.Vector3iVector(tris))
        ref = {
            "vertices": len(verts),
            "triangles": len(tris),
            "edge_manifold": bool(mesh.is_edge_manifold(allow_boundary_edges=True)),
            "vertex_manifold": bool(mesh.is_vertex_manifold()),
            "non_manifold_vertices": len(mesh.get_non_manifold_vertices()),
            "orientable": bool(mesh.is_orientable()),
            "non_manifold_edges": len(mesh.get_non_manifold_edges(allow_boundary_edges=True)),
            "boundary_edges": len(mesh.get_non_manifold_edges(allow_boundary_edges=False))
            - len(mesh.get_non_manifold_edges(allow_boundary_edges=True)),
            "watertight": bool(mesh.is_watertight()),
            "area": mesh.get_surface_area(),
        }
        if ref["watertight"] and ref["orientable"]:
            ref["volume"] = mesh.get_volume()
            ref["admesh"] = admesh_figures(verts, tris)
        refs[name] = ref
    with open(os.path.join(OUT, "references.json"), "w") as f:
        json.dump(refs, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
