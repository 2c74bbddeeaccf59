#!/usr/bin/python3
"""Reference answers of the surface analysis tests (tests/mesh/analysis).

Writes into tests/data/mesh/analysis:
- sphere.stl: OpenSCAD's sphere of radius 20 mm ($fn = 64, binary); its mean curvature is
  1/20 and its Gaussian curvature 1/400 per mm.
- torus.off: a torus of radii 30 and 10 mm on a 64 x 32 grid of quads split in two, faces
  counter-clockwise seen from outside.
- torus_curvature.txt: per vertex of torus.off the mean and Gaussian curvature by VTK's
  vtkCurvatures, and the closed forms H = (R + 2r cos v) / (2r (R + r cos v)) and
  K = cos v / (r (R + r cos v)). The sign of vtkCurvatures' mean curvature follows the
  winding of the faces; the file stores it so that convex is positive, as ours (for these
  counter-clockwise faces VTK's own sign is already that one).
- torus_cuts.txt: VTK's vtkCutter sections of torus.off (its vertices as Single, as the
  mesh keeps them) by the planes of CUTS: per plane a line "plane px py pz nx ny nz"
  with the count of segments, then one segment per line (x0 y0 z0 x1 y1 z1), file units.
Needs (reference only): python3-numpy, python3-vtk9, openscad.
"""
import os
import subprocess

import numpy as np
import vtk
from vtk.util.numpy_support import numpy_to_vtk, vtk_to_numpy

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "mesh", "analysis")
R, r = 30.0, 10.0
ROWS, COLS = 64, 32


def sphere():
    scad = os.path.join(OUT, "sphere.scad")
    with open(scad, "w") as f:
        f.write("sphere(r = 20, $fn = 64);\n")
    subprocess.run(["openscad", "--export-format", "binstl", "-o", os.path.join(OUT, "sphere.stl"), scad],
                   check=True, capture_output=True)
    os.remove(scad)


def torus():
    u = 2 * np.pi * np.arange(ROWS) / ROWS
    v = 2 * np.pi * np.arange(COLS) / COLS
    uu, vv = np.meshgrid(u, v, indexing="ij")
    pts = np.stack([(R + r * np.cos(vv)) * np.cos(uu), (R + r * np.cos(vv)) * np.sin(uu), r * np.sin(vv)], -1)
    pts = pts.reshape(-1, 3)
    at = lambda i, j: (i % ROWS) * COLS + j % COLS
    tris = []
    for i in range(ROWS):
        for j in range(COLS):
            # Counter-clockwise seen from outside.
            tris += [(at(i, j), at(i + 1, j), at(i + 1, j + 1)), (at(i, j), at(i + 1, j + 1), at(i, j + 1))]
    tris = np.array(tris)
    with open(os.path.join(OUT, "torus.off"), "w") as f:
        f.write(f"OFF\n{len(pts)} {len(tris)} 0\n")
        for p in pts:
            f.write("%.7g %.7g %.7g\n" % tuple(p))
        for t in tris:
            f.write("3 %d %d %d\n" % tuple(t))
    return pts, tris, vv.reshape(-1)


def vtk_curvatures(pts, tris):
    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_to_vtk(pts, deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    for t in tris:
        cells.InsertNextCell(3, [int(i) for i in t])
    poly.SetPolys(cells)
    out = {}
    for kind, name in ((vtk.VTK_CURVATURE_MEAN, "Mean_Curvature"), (vtk.VTK_CURVATURE_GAUSS, "Gauss_Curvature")):
        f = vtk.vtkCurvatures()
        f.SetInputData(poly)
        f.SetCurvatureType(kind)
        f.Update()
        out[name] = vtk_to_numpy(f.GetOutput().GetPointData().GetArray(name))
    return out["Mean_Curvature"], out["Gauss_Curvature"]


# Planes through a point with a normal (file units): one that meets the tube twice, one
# slanted across it.
CUTS = [((40, 0, 0), (0, 1, 0.2)), ((0, 30, 10), (0.3, 0.1, 1))]


def cuts(pts, tris):
    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_to_vtk(pts.astype(np.float32).astype(np.float64), deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    for t in tris:
        cells.InsertNextCell(3, [int(i) for i in t])
    poly.SetPolys(cells)
    with open(os.path.join(OUT, "torus_cuts.txt"), "w") as f:
        for origin, normal in CUTS:
            plane = vtk.vtkPlane()
            plane.SetOrigin(*origin)
            plane.SetNormal(*normal)
            cutter = vtk.vtkCutter()
            cutter.SetInputData(poly)
            cutter.SetCutFunction(plane)
            cutter.Update()
            out = cutter.GetOutput()
            p = vtk_to_numpy(out.GetPoints().GetData())
            lines = vtk_to_numpy(out.GetLines().GetConnectivityArray()).reshape(-1, 2)
            f.write("plane %g %g %g %g %g %g %d\n" % (*origin, *normal, len(lines)))
            for a, b in lines:
                f.write("%.9g %.9g %.9g %.9g %.9g %.9g\n" % (*p[a], *p[b]))


def main():
    os.makedirs(OUT, exist_ok=True)
    sphere()
    pts, tris, v = torus()
    cuts(pts, tris)
    mean, gauss = vtk_curvatures(pts, tris)
    H = (R + 2 * r * np.cos(v)) / (2 * r * (R + r * np.cos(v)))
    K = np.cos(v) / (r * (R + r * np.cos(v)))
    # The sign of VTK's mean curvature, found on the outer equator (convex there).
    sign = 1.0 if mean[np.argmax(np.cos(v))] > 0 else -1.0
    with open(os.path.join(OUT, "torus_curvature.txt"), "w") as f:
        f.write("# vertex  vtk_mean  vtk_gauss  closed_mean  closed_gauss (1/mm; convex positive)\n")
        for i in range(len(pts)):
            f.write("%d %.6g %.6g %.6g %.6g\n" % (i, sign * mean[i], gauss[i], H[i], K[i]))
    print("vtk mean sign", sign, "max |vtk - closed| mean", np.abs(sign * mean - H).max(),
          "gauss", np.abs(gauss - K).max())


if __name__ == "__main__":
    main()
