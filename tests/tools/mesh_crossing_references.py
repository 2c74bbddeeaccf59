#!/usr/bin/python3
"""Makes the reference figures of the mesh solid-operation tests (tests/data/mesh/solid).

Two overlapping spheres are triangulated by python3-vtk9's vtkSphereSource and written as
OFF files; vtkIntersectionPolyDataFilter computes the curve where their surfaces cross,
and the total length of its segments is kept in crossing.txt (one "key value" per line).
Run by hand:
    /usr/bin/python3 tests/tools/mesh_crossing_references.py
"""
import os

import vtk

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "mesh", "solid")

SPHERES = {
    "sphere_a": {"centre": (0.0, 0.0, 0.0), "radius": 10.0, "theta": 32, "phi": 24},
    "sphere_b": {"centre": (7.0, 1.5, 2.0), "radius": 8.0, "theta": 28, "phi": 20},
}


def sphere(centre, radius, theta, phi):
    source = vtk.vtkSphereSource()
    source.SetCenter(*centre)
    source.SetRadius(radius)
    source.SetThetaResolution(theta)
    source.SetPhiResolution(phi)
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(source.GetOutputPort())
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(triangles.GetOutputPort())
    clean.Update()
    return clean.GetOutput()


def write_off(poly, path):
    points = poly.GetPoints()
    polys = poly.GetPolys()
    ids = vtk.vtkIdList()
    faces = []
    polys.InitTraversal()
    while polys.GetNextCell(ids):
        faces.append([ids.GetId(k) for k in range(ids.GetNumberOfIds())])
    with open(path, "w") as f:
        f.write("OFF\n%d %d 0\n" % (points.GetNumberOfPoints(), len(faces)))
        for i in range(points.GetNumberOfPoints()):
            f.write("%.9g %.9g %.9g\n" % points.GetPoint(i))
        for face in faces:
            f.write("3 %d %d %d\n" % tuple(face))


def crossing_length(a, b):
    cross = vtk.vtkIntersectionPolyDataFilter()
    cross.SetInputData(0, a)
    cross.SetInputData(1, b)
    cross.SplitFirstOutputOff()
    cross.SplitSecondOutputOff()
    cross.Update()
    lines = cross.GetOutput()
    total = 0.0
    ids = vtk.vtkIdList()
    cells = lines.GetLines()
    cells.InitTraversal()
    while cells.GetNextCell(ids):
        for k in range(ids.GetNumberOfIds() - 1):
            p = lines.GetPoint(ids.GetId(k))
            q = lines.GetPoint(ids.GetId(k + 1))
            total += sum((p[i] - q[i]) ** 2 for i in range(3)) ** 0.5
    return total


def main():
    os.makedirs(OUT, exist_ok=True)
    meshes = {}
    for name, spec in SPHERES.items():
        meshes[name] = sphere(spec["centre"], spec["radius"], spec["theta"], spec["phi"])
        write_off(meshes[name], os.path.join(OUT, name + ".off"))
    length = crossing_length(meshes["sphere_a"], meshes["sphere_b"])
    with open(os.path.join(OUT, "crossing.txt"), "w") as f:
        f.write("# vtkIntersectionPolyDataFilter of sphere_a.off and sphere_b.off\n")
        f.write("crossing_length %.9g\n" % length)
    print("crossing length", length)


if __name__ == "__main__":
    main()
