#!/usr/bin/python3
"""Reference figures for the decimation tests: a bumpy closed sphere (written as OFF) and
the symmetric Hausdorff distance, vertex to vertex (vtkHausdorffDistancePointSetFilter),
between it and vtkQuadricDecimation's and Open3D's simplify_quadric_decimation results at
50 % and 90 % of the vertices removed; and for two meshes made elsewhere
(sphere_inside_box_b.ply, a sphere of 4416 triangles, and gear_hole_across_crease.ply, a
gear of 4617 triangles with two holes, both from the third review's inputs) the symmetric
Hausdorff distance from the vertices of each mesh to the other's surface (point to cell)
at 90 % removed.

Run from the repository root: /usr/bin/python3 tests/tools/mesh_decimation_references.py
"""
import math
import os

import numpy as np
import open3d as o3d
import vtk
from vtk.util.numpy_support import numpy_to_vtk, numpy_to_vtkIdTypeArray

OUT = "tests/data/mesh/resample"


def bumpy_sphere():
    mesh = o3d.geometry.TriangleMesh.create_sphere(radius=100.0, resolution=40)
    v = np.asarray(mesh.vertices)
    r = np.linalg.norm(v, axis=1)
    theta = np.arccos(np.clip(v[:, 2] / r, -1, 1))
    phi = np.arctan2(v[:, 1], v[:, 0])
    scale = 1 + 0.1 * np.sin(5 * theta) * np.sin(4 * phi)
    mesh.vertices = o3d.utility.Vector3dVector(v * scale[:, None])
    return np.asarray(mesh.vertices, dtype=np.float32).astype(np.float64), np.asarray(mesh.triangles)


def write_off(path, v, f):
    with open(path, "w") as out:
        out.write("OFF\n%d %d 0\n" % (len(v), len(f)))
        for p in v:
            out.write("%.9g %.9g %.9g\n" % tuple(p))
        for t in f:
            out.write("3 %d %d %d\n" % tuple(t))


def to_vtk(v, f):
    points = vtk.vtkPoints()
    points.SetData(numpy_to_vtk(np.ascontiguousarray(v), deep=True))
    cells = np.hstack([np.full((len(f), 1), 3), f]).astype(np.int64).ravel()
    polys = vtk.vtkCellArray()
    polys.SetCells(len(f), numpy_to_vtkIdTypeArray(cells, deep=True))
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(polys)
    return poly


def hausdorff(a, b, to_surface=False):
    """Vertex to nearest vertex, or with to_surface vertex to the other's surface."""
    h = vtk.vtkHausdorffDistancePointSetFilter()
    h.SetInputData(0, a)
    h.SetInputData(1, b)
    if to_surface:
        h.SetTargetDistanceMethodToPointToCell()
    else:
        h.SetTargetDistanceMethodToPointToPoint()
    h.Update()
    return h.GetHausdorffDistance()


def read_ply(path):
    mesh = o3d.io.read_triangle_mesh(path)
    return np.asarray(mesh.vertices), np.asarray(mesh.triangles)


def outside_mesh_figures(lines):
    for name in ("sphere_inside_box_b", "gear_hole_across_crease"):
        v, f = read_ply(os.path.join(OUT, name + ".ply"))
        source = to_vtk(v, f)
        q = vtk.vtkQuadricDecimation()
        q.SetInputData(source)
        q.SetTargetReduction(0.9)
        q.Update()
        mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(v), o3d.utility.Vector3iVector(f))
        o3d_mesh = mesh.simplify_quadric_decimation(target_number_of_triangles=int(round(len(f) * 0.1)))
        o3d_result = to_vtk(np.asarray(o3d_mesh.vertices), np.asarray(o3d_mesh.triangles))
        lines.append("%s_vtk_90 %.6f" % (name, hausdorff(source, q.GetOutput(), True)))
        lines.append("%s_open3d_90 %.6f" % (name, hausdorff(source, o3d_result, True)))


def vertex_count(poly):
    return poly.GetNumberOfPoints()


def main():
    os.makedirs(OUT, exist_ok=True)
    v, f = bumpy_sphere()
    write_off(os.path.join(OUT, "bumpy_sphere.off"), v, f)
    source = to_vtk(v, f)
    lines = ["vertices %d" % len(v)]
    for percent in (50, 90):
        q = vtk.vtkQuadricDecimation()
        q.SetInputData(source)
        q.SetTargetReduction(percent / 100.0)
        q.Update()
        vtk_result = q.GetOutput()
        mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(v), o3d.utility.Vector3iVector(f))
        target_tris = int(round(len(f) * (100 - percent) / 100.0))
        o3d_mesh = mesh.simplify_quadric_decimation(target_number_of_triangles=target_tris)
        o3d_result = to_vtk(np.asarray(o3d_mesh.vertices), np.asarray(o3d_mesh.triangles))
        lines.append("vtk_%d %.6f" % (percent, hausdorff(source, vtk_result)))
        lines.append("vtk_vertices_%d %d" % (percent, vertex_count(vtk_result)))
        lines.append("open3d_%d %.6f" % (percent, hausdorff(source, o3d_result)))
        lines.append("open3d_vertices_%d %d" % (percent, len(o3d_mesh.vertices)))
    outside_mesh_figures(lines)
    with open(os.path.join(OUT, "decimation_hausdorff.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
