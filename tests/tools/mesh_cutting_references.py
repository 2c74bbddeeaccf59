#!/usr/bin/python3
"""Makes the reference figures of the mesh cutting tests (tests/data/mesh/cutting).

Plane sections: python3-vtk9's vtkCutter and vtkStripper cut the OFF fixtures of
tests/data/mesh by planes z = c; the number of closed loops and their lengths are kept,
and python3-shapely gives each loop's enclosed area. Cropping with caps: OpenSCAD
(apt: openscad) writes a cube and a sphere as OFF and intersects each with a box; admesh
(apt: admesh) measures the volume of the intersection. Run by hand:
    /usr/bin/python3 tests/tools/mesh_cutting_references.py
"""
import json
import os
import re
import subprocess
import tempfile

import numpy as np
import shapely.geometry
import vtk

HERE = os.path.dirname(os.path.abspath(__file__))
MESH = os.path.join(HERE, "..", "data", "mesh")
OUT = os.path.join(MESH, "cutting")

SECTIONS = {"torus": [0.0, 1.5, -2.9, 2.999], "cube_with_cavity": [0.0, 3.0, -5.5, 9.0]}
SOLIDS = {
    "cube": "cube(20, center=true);",
    "sphere": "sphere(10, $fn=24);",
}
# Solids the tests measure by hand: a step whose lower top lies in a crop plane.
HAND_WORKED = {"step": "union(){cube([2, 1, 0.5]); cube([1, 1, 1]);}"}
# The box the solids are cropped to: [min, max] per axis.
BOX = [[-4.0, -12.0, -7.5], [12.0, 6.0, 3.25]]


def read_off(path):
    with open(path) as f:
        words = f.read().split()
    assert words[0] == "OFF"
    nv, nf = int(words[1]), int(words[2])
    # The mesh code holds Single coordinates: the same values, cut in Double.
    pts = vtk.vtkPoints()
    pts.SetDataTypeToDouble()
    at = 4
    for _ in range(nv):
        pts.InsertNextPoint(*[float(np.float32(w)) for w in words[at:at + 3]])
        at += 3
    polys = vtk.vtkCellArray()
    for _ in range(nf):
        k = int(words[at])
        polys.InsertNextCell(k, [int(w) for w in words[at + 1:at + 1 + k]])
        at += 1 + k
    poly = vtk.vtkPolyData()
    poly.SetPoints(pts)
    poly.SetPolys(polys)
    return poly


def sections(poly, z):
    plane = vtk.vtkPlane()
    plane.SetOrigin(0, 0, z)
    plane.SetNormal(0, 0, 1)
    cutter = vtk.vtkCutter()
    cutter.SetCutFunction(plane)
    cutter.SetInputData(poly)
    cutter.SetOutputPointsPrecision(vtk.vtkAlgorithm.DOUBLE_PRECISION)
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(cutter.GetOutputPort())
    stripper = vtk.vtkStripper()
    stripper.SetInputConnection(clean.GetOutputPort())
    stripper.JoinContiguousSegmentsOn()
    stripper.Update()
    out = stripper.GetOutput()
    loops = []
    lines = out.GetLines()
    lines.InitTraversal()
    ids = vtk.vtkIdList()
    while lines.GetNextCell(ids):
        pts = [out.GetPoint(ids.GetId(i)) for i in range(ids.GetNumberOfIds())]
        closed = len(pts) > 2 and pts[0] == pts[-1]
        length = sum(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5
                     for a, b in zip(pts, pts[1:]))
        area = shapely.geometry.Polygon([(p[0], p[1]) for p in pts]).area if closed else 0.0
        loops.append({"closed": closed, "length": length, "area": area})
    return sorted(loops, key=lambda l: l["length"])


def openscad_stl(code, path):
    with tempfile.NamedTemporaryFile("w", suffix=".scad", delete=False) as f:
        f.write(code)
    subprocess.run(["openscad", "-o", path, f.name], check=True, capture_output=True)
    os.unlink(f.name)


def stl_to_off(stl, off):
    """The triangles of an ASCII STL with equal corners made one vertex."""
    index, pts, tris = {}, [], []
    with open(stl) as f:
        corners = [tuple(line.split()[1:4]) for line in f if line.strip().startswith("vertex")]
    for c in corners:
        if c not in index:
            index[c] = len(pts)
            pts.append(c)
    tris = [[index[c] for c in corners[i:i + 3]] for i in range(0, len(corners), 3)]
    with open(off, "w") as f:
        f.write("OFF\n%d %d 0\n" % (len(pts), len(tris)))
        f.writelines(" ".join(p) + "\n" for p in pts)
        f.writelines("3 %d %d %d\n" % tuple(t) for t in tris)


def admesh_volume(stl):
    text = subprocess.run(["admesh", stl], check=True, capture_output=True, text=True).stdout
    return float(re.search(r"Volume\s*:\s*([-0-9.eE+]+)", text).group(1))


def main():
    """references.txt, one figure set a line: "box" and its six bounds; "section", the
    mesh, the height and the closed loops by length, each as length and area; "crop",
    the solid and the volume of its intersection with the box."""
    os.makedirs(OUT, exist_ok=True)
    lines = ["box " + " ".join(repr(v) for v in BOX[0] + BOX[1])]
    for name, heights in SECTIONS.items():
        poly = read_off(os.path.join(MESH, name + ".off"))
        for z in heights:
            loops = sections(poly, z)
            assert all(l["closed"] for l in loops)
            lines.append("section %s %r %d %s" % (name, z, len(loops), " ".join(
                "%.17g %.17g" % (l["length"], l["area"]) for l in loops)))
    lo, hi = BOX
    box = "translate(%s) cube(%s);" % (json.dumps(lo), json.dumps([h - l for l, h in zip(lo, hi)]))
    with tempfile.TemporaryDirectory() as tmp:
        for name, code in SOLIDS.items():
            whole = os.path.join(tmp, name + ".stl")
            openscad_stl(code, whole)
            stl_to_off(whole, os.path.join(OUT, name + ".off"))
            cropped = os.path.join(tmp, name + "_cropped.stl")
            openscad_stl("intersection(){%s %s}" % (code, box), cropped)
            lines.append("crop %s %r" % (name, admesh_volume(cropped)))
        for name, code in HAND_WORKED.items():
            whole = os.path.join(tmp, name + ".stl")
            openscad_stl(code, whole)
            stl_to_off(whole, os.path.join(OUT, name + ".off"))
    with open(os.path.join(OUT, "references.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
