#!/usr/bin/python3
"""Reference answers of the mesh alignment and comparison tests (tests/mesh/compare).

Writes into tests/data/mesh/compare:
- blob.off: a lumpy closed surface (icosphere of 2562 vertices, outward faces), the
  target of the alignments; shell.off: a smaller, shifted sphere crossing it.
- icp.txt: the random rigid move of a copy of the blob (row-vector matrix, p' = p*M) and
  the transformations Open3D's registration_icp finds back from the moved copy to the
  blob, point-to-point and point-to-plane (row-vector matrices).
- shell_to_blob.txt: per shell vertex the signed distance to the blob's surface by VTK's
  vtkDistancePolyDataFilter (vtkImplicitPolyDataDistance: negative inside, positive
  outside; the same convention as ours for outward faces), in file units.
- pairs.txt: 30 point pairs and the rigid fit of the first onto the second by SVD
  Procrustes (scipy.linalg.orthogonal_procrustes on the centred points).
- wedge.stl and wedge_plane.txt: an OpenSCAD polyhedron that is mirror-symmetric about a
  tilted plane, and that plane's unit normal and one of its points.
Needs (reference only): python3-numpy, python3-scipy, python3-open3d, python3-vtk9, openscad.
"""
import os
import subprocess
import sys

import numpy as np
import open3d as o3d
import scipy.linalg
import vtk
from vtk.util.numpy_support import numpy_to_vtk, numpy_to_vtkIdTypeArray, vtk_to_numpy

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mesh", "compare")
rng = np.random.default_rng(61)


def icosphere(level):
    t = (1 + 5 ** 0.5) / 2
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
         (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
         (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
         (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    v = [np.array(p, float) / np.linalg.norm(p) for p in v]
    for _ in range(level):
        cache, nf = {}, []

        def mid(a, b):
            key = (min(a, b), max(a, b))
            if key not in cache:
                m = v[a] + v[b]
                v.append(m / np.linalg.norm(m))
                cache[key] = len(v) - 1
            return cache[key]

        for a, b, c in f:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            nf += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        f = nf
    return np.array(v), np.array(f, np.int64)


def write_off(name, v, f):
    with open(os.path.join(OUT, name), "w") as out:
        out.write("OFF\n%d %d 0\n" % (len(v), len(f)))
        for p in v:
            out.write("%.9g %.9g %.9g\n" % tuple(p))
        for t in f:
            out.write("3 %d %d %d\n" % tuple(t))


def single(a):
    return a.astype(np.float32).astype(np.float64)


def polydata(v, f):
    pd = vtk.vtkPolyData()
    pts = vtk.vtkPoints()
    pts.SetData(numpy_to_vtk(v, deep=True))
    pd.SetPoints(pts)
    cells = vtk.vtkCellArray()
    cells.SetData(3, numpy_to_vtkIdTypeArray(f.ravel().astype(np.int64), deep=True))
    pd.SetPolys(cells)
    return pd


def rotation(ax, ay, az):
    """OpenSCAD's rotate([ax, ay, az]) in degrees: about x, then y, then z (column vectors)."""
    ax, ay, az = np.radians([ax, ay, az])
    rx = np.array([[1, 0, 0], [0, np.cos(ax), -np.sin(ax)], [0, np.sin(ax), np.cos(ax)]])
    ry = np.array([[np.cos(ay), 0, np.sin(ay)], [0, 1, 0], [-np.sin(ay), 0, np.cos(ay)]])
    rz = np.array([[np.cos(az), -np.sin(az), 0], [np.sin(az), np.cos(az), 0], [0, 0, 1]])
    return rz @ ry @ rx


def row_matrix(r, t):
    """The row-vector 4x4 (p' = p*M) of x' = r x + t."""
    m = np.eye(4)
    m[:3, :3] = r.T
    m[3, :3] = t
    return m


def blob():
    v, f = icosphere(4)
    x, y, z = v.T
    radius = 60 + 16 * np.sin(3 * x) * np.cos(2 * y) + 12 * z * z + 8 * x * y
    v = single(v * radius[:, None])
    write_off("blob.off", v, f)
    return v, f


def icp(v, f):
    # Small enough that the nearest vertex of every moved vertex leads back to its own:
    # nearest-vertex ICP has local minima on this surface for moves of a few degrees.
    angles = rng.uniform(-2, 2, 3)
    move = row_matrix(rotation(*angles), rng.uniform(-1.5, 1.5, 3))
    moved = v @ move[:3, :3] + move[3, :3]
    target = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(v))
    mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(v), o3d.utility.Vector3iVector(f.astype(np.int32)))
    mesh.compute_vertex_normals()
    target.normals = mesh.vertex_normals
    source = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(moved))
    criteria = o3d.pipelines.registration.ICPConvergenceCriteria(1e-14, 1e-14, 500)
    found = []
    for method in (o3d.pipelines.registration.TransformationEstimationPointToPoint(),
                   o3d.pipelines.registration.TransformationEstimationPointToPlane()):
        result = o3d.pipelines.registration.registration_icp(source, target, 100.0, np.eye(4), method, criteria)
        found.append(result.transformation.T)
    with open(os.path.join(OUT, "icp.txt"), "w") as out:
        out.write("# rows: the move of the copy; Open3D point-to-point; Open3D point-to-plane (row-vector 4x4)\n")
        for m in [move] + found:
            out.write(" ".join("%.17g" % x for x in m.ravel()) + "\n")


def distances(v, f):
    s, sf = icosphere(3)
    s = single(s * 45 + np.array([20.0, -10.0, 5.0]))
    write_off("shell.off", s, sf)
    filt = vtk.vtkDistancePolyDataFilter()
    filt.SetInputData(0, polydata(s, sf))
    filt.SetInputData(1, polydata(v, f))
    filt.SignedDistanceOn()
    filt.ComputeSecondDistanceOff()
    filt.Update()
    d = vtk_to_numpy(filt.GetOutput().GetPointData().GetArray("Distance"))
    np.savetxt(os.path.join(OUT, "shell_to_blob.txt"), d, fmt="%.12g",
               header="signed distance of each shell.off vertex to blob.off, file units, positive outside")


def pairs():
    p = rng.uniform(-50, 50, (30, 3))
    r = rotation(*rng.uniform(-60, 60, 3))
    q = p @ r.T + rng.uniform(-20, 20, 3) + rng.normal(0, 0.5, (30, 3))
    pc, qc = p.mean(0), q.mean(0)
    rot, _ = scipy.linalg.orthogonal_procrustes(p - pc, q - qc)  # (p - pc) @ rot ~ q - qc
    m = np.eye(4)
    m[:3, :3] = rot
    m[3, :3] = qc - pc @ rot
    with open(os.path.join(OUT, "pairs.txt"), "w") as out:
        out.write("# 30 lines: source x y z, target x y z; then the row-vector fit (source*M ~ target)\n")
        for a, b in zip(p, q):
            out.write(" ".join("%.17g" % x for x in np.concatenate([a, b])) + "\n")
        out.write(" ".join("%.17g" % x for x in m.ravel()) + "\n")


def wedge():
    # Points mirrored about x = 0, otherwise without symmetry; then turned and moved.
    half = [(0, 0, 0), (40, 10, 0), (25, 60, 10), (10, 20, 70), (0, 80, 30), (0, -20, 40), (30, -10, 35)]
    pts = []
    for x, y, z in half:
        pts.append((x, y, z))
        if x:
            pts.append((-x, y, z))
    angles, shift = (12, -25, 37), (15, -7, 22)
    scad = os.path.join(OUT, "wedge.scad")
    with open(scad, "w") as out:
        out.write("// Mirror-symmetric about x = 0 before the turn; made by mesh_compare_references.py\n")
        out.write("translate([%g, %g, %g]) rotate([%g, %g, %g]) hull() {\n" % (shift + angles))
        for p in pts:
            out.write("  translate([%g, %g, %g]) cube(0.01);\n" % p)
        out.write("}\n")
    subprocess.run(["/usr/bin/openscad", "-o", os.path.join(OUT, "wedge.stl"), scad], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    r = rotation(*angles)
    normal = r @ np.array([1.0, 0, 0])
    point = r @ np.array([0.005, 0, 0]) + np.array(shift)
    with open(os.path.join(OUT, "wedge_plane.txt"), "w") as out:
        out.write("# unit normal, then a point of the plane (file units)\n")
        out.write("%.17g %.17g %.17g\n%.17g %.17g %.17g\n" % (tuple(normal) + tuple(point)))


def main():
    os.makedirs(OUT, exist_ok=True)
    v, f = blob()
    icp(v, f)
    distances(v, f)
    pairs()
    wedge()


if __name__ == "__main__":
    sys.exit(main())
