#!/usr/bin/python3
"""Makes the hole-filling fixtures of tests/data/mesh/holes with python3-vtk9.

A sphere of radius 10 (vtkSphereSource, 64 x 64) gets five holes punched in it: the
triangles whose centre lies within an angle of a direction are removed. The holed sphere
is written as OFF; vtkFeatureEdges counts its boundary edges and vtkFillHolesFilter
fills it, and their figures go to punched_sphere.txt. Run by hand:
    /usr/bin/python3 tests/tools/mesh_holes_fixtures.py
"""
import math
import os

import vtk

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "mesh", "holes")

# (direction, half angle in degrees) of each hole.
HOLES = [((0, 0, 1), 18), ((1, 0, 0), 12), ((0, 1, 0.3), 25), ((-1, -1, 0), 8), ((0.2, -0.3, -1), 15)]


def punched_sphere():
    src = vtk.vtkSphereSource()
    src.SetRadius(10)
    src.SetThetaResolution(64)
    src.SetPhiResolution(64)
    src.Update()
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(src.GetOutputPort())
    clean.Update()
    poly = clean.GetOutput()
    pts = poly.GetPoints()
    keep = vtk.vtkCellArray()
    dirs = []
    for d, a in HOLES:
        n = math.sqrt(sum(c * c for c in d))
        dirs.append(([c / n for c in d], math.cos(math.radians(a))))
    for i in range(poly.GetNumberOfCells()):
        ids = poly.GetCell(i).GetPointIds()
        c = [sum(pts.GetPoint(ids.GetId(k))[j] for k in range(3)) / 3 for j in range(3)]
        r = math.sqrt(sum(x * x for x in c))
        if any(sum(c[j] * d[j] for j in range(3)) / r > cosa for d, cosa in dirs):
            continue
        keep.InsertNextCell(ids)
    holed = vtk.vtkPolyData()
    holed.SetPoints(pts)
    holed.SetPolys(keep)
    tidy = vtk.vtkCleanPolyData()
    tidy.SetInputData(holed)
    tidy.Update()
    return tidy.GetOutput()


def boundary_edges(poly):
    fe = vtk.vtkFeatureEdges()
    fe.SetInputData(poly)
    fe.BoundaryEdgesOn()
    fe.FeatureEdgesOff()
    fe.ManifoldEdgesOff()
    fe.NonManifoldEdgesOff()
    fe.Update()
    return fe.GetOutput().GetNumberOfLines()


def area(poly):
    mp = vtk.vtkMassProperties()
    tri = vtk.vtkTriangleFilter()
    tri.SetInputData(poly)
    tri.Update()
    mp.SetInputData(tri.GetOutput())
    mp.Update()
    return mp.GetSurfaceArea()


def write_off(poly, path):
    with open(path, "w") as f:
        f.write("OFF\n%d %d 0\n" % (poly.GetNumberOfPoints(), poly.GetNumberOfCells()))
        for i in range(poly.GetNumberOfPoints()):
            f.write("%.9g %.9g %.9g\n" % poly.GetPoint(i))
        for i in range(poly.GetNumberOfCells()):
            ids = poly.GetCell(i).GetPointIds()
            f.write("3 %d %d %d\n" % tuple(ids.GetId(k) for k in range(3)))


def main():
    os.makedirs(OUT, exist_ok=True)
    holed = punched_sphere()
    write_off(holed, os.path.join(OUT, "punched_sphere.off"))
    fill = vtk.vtkFillHolesFilter()
    fill.SetInputData(holed)
    fill.SetHoleSize(1e6)
    fill.Update()
    filled = fill.GetOutput()
    figures = {
        "holes": len(HOLES),
        "boundaryEdges": boundary_edges(holed),
        "area": area(holed),
        "vtkFilledArea": area(filled),
        "vtkBoundaryEdgesAfterFill": boundary_edges(filled),
    }
    with open(os.path.join(OUT, "punched_sphere.txt"), "w") as f:
        for key, value in figures.items():
            f.write("%s %.9g\n" % (key, value))
    print(figures)


if __name__ == "__main__":
    main()
