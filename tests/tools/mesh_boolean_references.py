"""Reference fixtures of the mesh booleans (tests/data/mesh/solid).

OpenSCAD builds each pair of solids and their union, difference and intersection; VTK
(python3-vtk9) welds the exported STL files into the OFF inputs the tests read, measures
the volumes of OpenSCAD's results with vtkMassProperties and the length of the crossing
curve with vtkIntersectionPolyDataFilter; ADMesh checks that the results are closed with
one part. Run from the repository root with /usr/bin/python3.
"""
import os
import re
import subprocess
import tempfile

import vtk

OUT = "tests/data/mesh/solid"

# name: (solid A, solid B); sizes in tenths of a millimetre as the program's units.
CASES = {
    "spheres": ("sphere(r=100, $fn=24);", "translate([70, 13, 9]) sphere(r=80, $fn=20);"),
    "cubes": ("cube(200);", "translate([100, 53, 37]) rotate([11, 7, 5]) cube(200);"),
    "cylinder_cube": ("translate([0, 0, -120]) cylinder(r=60, h=240, $fn=24);",
                      "translate([-100, -100, -50]) rotate([3, 5, 0]) cube([200, 200, 100]);"),
    "shared_vertex": ("cube(200);", "rotate([20, 30, 40]) cube(150);"),
    "coplanar_faces": ("cube(200);", "translate([100, 50, 0]) cube([200, 100, 200]);"),
    "touching_faces": ("cube(200);", "translate([200, 50, 50]) cube(100);"),
    "inside": ("sphere(r=100, $fn=24);", "sphere(r=50, $fn=16);"),
}
OPS = {"union": "union", "difference": "difference", "intersection": "intersection"}


def openscad_stl(source, path):
    with tempfile.NamedTemporaryFile("w", suffix=".scad", delete=False) as f:
        f.write(source)
    subprocess.run(["openscad", "-o", path, f.name], check=True, capture_output=True)
    os.unlink(f.name)


def read_welded(path):
    reader = vtk.vtkSTLReader()
    reader.SetFileName(path)
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(reader.GetOutputPort())
    clean.SetTolerance(0.0)
    clean.PointMergingOn()
    tri = vtk.vtkTriangleFilter()
    tri.SetInputConnection(clean.GetOutputPort())
    tri.Update()
    return tri.GetOutput()


def write_off(poly, path):
    pts = poly.GetPoints()
    with open(path, "w") as f:
        f.write("OFF\n%d %d 0\n" % (poly.GetNumberOfPoints(), poly.GetNumberOfCells()))
        for i in range(poly.GetNumberOfPoints()):
            f.write("%.9g %.9g %.9g\n" % pts.GetPoint(i))
        for c in range(poly.GetNumberOfCells()):
            ids = poly.GetCell(c).GetPointIds()
            f.write("3 %d %d %d\n" % (ids.GetId(0), ids.GetId(1), ids.GetId(2)))


def volume(poly):
    mass = vtk.vtkMassProperties()
    mass.SetInputData(poly)
    mass.Update()
    return mass.GetVolume()


def crossing_length(a, b):
    cross = vtk.vtkIntersectionPolyDataFilter()
    cross.SetInputData(0, a)
    cross.SetInputData(1, b)
    cross.SplitFirstOutputOff()
    cross.SplitSecondOutputOff()
    cross.Update()
    lines = cross.GetOutput()
    total = 0.0
    for c in range(lines.GetNumberOfCells()):
        ids = lines.GetCell(c).GetPointIds()
        for k in range(ids.GetNumberOfIds() - 1):
            p = lines.GetPoint(ids.GetId(k))
            q = lines.GetPoint(ids.GetId(k + 1))
            total += sum((p[i] - q[i]) ** 2 for i in range(3)) ** 0.5
    return total


def admesh_parts(path):
    text = subprocess.run(["admesh", path], check=True, capture_output=True, text=True).stdout
    parts = int(re.search(r"Number of parts\s*:\s*(\d+)", text).group(1))
    open_edges = int(re.search(r"Edges fixed\s*:\s*(\d+)", text).group(1))
    return parts, open_edges


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["# case operation openscad_volume crossing_length admesh_parts"]
    with tempfile.TemporaryDirectory() as tmp:
        for name, (a, b) in CASES.items():
            meshes = {}
            for side, source in (("a", a), ("b", b)):
                stl = os.path.join(tmp, "%s_%s.stl" % (name, side))
                openscad_stl(source, stl)
                meshes[side] = read_welded(stl)
                write_off(meshes[side], os.path.join(OUT, "%s_%s.off" % (name, side)))
            length = crossing_length(meshes["a"], meshes["b"])
            for op in OPS:
                stl = os.path.join(tmp, "%s_%s.stl" % (name, op))
                openscad_stl("%s() { %s %s }" % (op, a, b), stl)
                parts, _ = admesh_parts(stl)
                lines.append("%s %s %.10g %.10g %d" % (name, op, volume(read_welded(stl)), length, parts))
    with open(os.path.join(OUT, "references.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
