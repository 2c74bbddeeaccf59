#!/usr/bin/python3
"""Makes the hole-filling fixtures of tests/data/mesh/holes with python3-vtk9 and OpenSCAD.

A sphere of radius 10 (vtkSphereSource, 64 x 64) gets five holes punched in it: the
triangles whose centre lies within an angle of a direction are removed. A second sphere
comes from OpenSCAD: a sphere of radius 10 less two cylinders through its centre, whose
tunnel walls (the triangles not facing outwards) are then removed, leaving four round
holes with the uneven slivers of a boolean cut at their rims. A scan-like torus comes from
python3-open3d's Poisson reconstruction of noisy points, with six balls of triangles cut out
(its threads make the last digits differ from run to run: the saved files are the reference).
Each holed mesh is written as OFF; vtkFeatureEdges counts its boundary edges and vtkFillHolesFilter fills it, and
their figures go to <name>.txt. Run by hand:
    /usr/bin/python3 tests/tools/mesh_holes_fixtures.py
"""
import math
import os
import subprocess
import tempfile

import numpy as np
import open3d as o3d
import vtk

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "mesh", "holes")

# (direction, half angle in degrees) of each hole.
HOLES = [((0, 0, 1), 18), ((1, 0, 0), 12), ((0, 1, 0.3), 25), ((-1, -1, 0), 8), ((0.2, -0.3, -1), 15)]


def cleaned(points, triangles):
    """The mesh of the kept triangles, merged points and unused ones dropped."""
    holed = vtk.vtkPolyData()
    holed.SetPoints(points)
    holed.SetPolys(triangles)
    tidy = vtk.vtkCleanPolyData()
    tidy.SetInputData(holed)
    tidy.Update()
    return tidy.GetOutput()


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
    return cleaned(pts, keep)


OPENSCAD_SPHERE = """
difference() {
  sphere(r = 10, $fn = 48);
  cylinder(r = 2.5, h = 30, center = true, $fn = 24);
  rotate([90, 0, 30]) cylinder(r = 1.5, h = 30, center = true, $fn = 16);
}
"""


def openscad_sphere():
    with tempfile.TemporaryDirectory() as tmp:
        scad, stl = os.path.join(tmp, "s.scad"), os.path.join(tmp, "s.stl")
        with open(scad, "w") as f:
            f.write(OPENSCAD_SPHERE)
        subprocess.run(["openscad", "-o", stl, scad], check=True, capture_output=True)
        reader = vtk.vtkSTLReader()
        reader.SetFileName(stl)
        reader.Update()
        poly = reader.GetOutput()
    pts = poly.GetPoints()
    keep = vtk.vtkCellArray()
    for i in range(poly.GetNumberOfCells()):
        ids = poly.GetCell(i).GetPointIds()
        p = [pts.GetPoint(ids.GetId(k)) for k in range(3)]
        u = [p[1][j] - p[0][j] for j in range(3)]
        v = [p[2][j] - p[0][j] for j in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        c = [sum(q[j] for q in p) / 3 for j in range(3)]
        nn = math.sqrt(sum(x * x for x in n))
        cn = math.sqrt(sum(x * x for x in c))
        if nn > 0 and sum(n[j] * c[j] for j in range(3)) / (nn * cn) > 0.5:
            keep.InsertNextCell(ids)
    return cleaned(pts, keep)


def poisson_torus():
    rng = np.random.default_rng(7)
    count, big, small = 8000, 10.0, 4.0
    u = rng.uniform(0, 2 * np.pi, count)
    v = rng.uniform(0, 2 * np.pi, count)
    ring = np.stack([np.cos(u), np.sin(u), 0 * u], 1)
    normals = np.stack([np.cos(u) * np.cos(v), np.sin(u) * np.cos(v), np.sin(v)], 1)
    points = big * ring + (small + rng.normal(0, 0.05, (count, 1))) * normals
    cloud = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(points))
    cloud.normals = o3d.utility.Vector3dVector(normals)
    mesh, _ = o3d.geometry.TriangleMesh.create_from_point_cloud_poisson(cloud, depth=5)
    mesh.remove_degenerate_triangles()
    mesh.remove_duplicated_vertices()
    vertices = np.asarray(mesh.vertices)
    triangles = np.asarray(mesh.triangles)
    centres = vertices[triangles].mean(axis=1)
    cut = np.zeros(len(triangles), bool)
    for k in range(6):
        a = 2 * np.pi * k / 6
        b = np.pi / 2 if k % 2 else 0.0
        centre = big * np.array([np.cos(a), np.sin(a), 0]) + small * np.array(
            [np.cos(a) * np.cos(b), np.sin(a) * np.cos(b), np.sin(b)])
        cut |= np.linalg.norm(centres - centre, axis=1) < 1.5
    pts = vtk.vtkPoints()
    for p in vertices:
        pts.InsertNextPoint(*p)
    keep = vtk.vtkCellArray()
    for t in triangles[~cut]:
        keep.InsertNextCell(3, [int(i) for i in t])
    return cleaned(pts, keep)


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


def write_fixture(name, holed, holes):
    write_off(holed, os.path.join(OUT, name + ".off"))
    fill = vtk.vtkFillHolesFilter()
    fill.SetInputData(holed)
    fill.SetHoleSize(1e6)
    fill.Update()
    filled = fill.GetOutput()
    figures = {
        "holes": holes,
        "boundaryEdges": boundary_edges(holed),
        "area": area(holed),
        "vtkFilledArea": area(filled),
        "vtkBoundaryEdgesAfterFill": boundary_edges(filled),
    }
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for key, value in figures.items():
            f.write("%s %.9g\n" % (key, value))
    print(name, figures)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_fixture("punched_sphere", punched_sphere(), len(HOLES))
    write_fixture("openscad_sphere", openscad_sphere(), 4)
    write_fixture("poisson_torus", poisson_torus(), 6)


if __name__ == "__main__":
    main()
