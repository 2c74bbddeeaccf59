#!/usr/bin/python3
"""VTK's isolines on the torus of appearance_bench.cpp: 1000 x 500 vertices, radii 0.6 and
0.25, attribute sin(3x) + cos(2y) + z, 20 levels evenly inside its range. Times
vtkContourFilter alone and followed by vtkStripper (polylines, as our isolines come out).
Needs python3-vtk9 and python3-numpy (apt; reference only, not installed by the project).
Run: /usr/bin/python3 bench/mesh/appearance_vs_vtk.py
"""
import time

import numpy as np
import vtk
from vtk.util import numpy_support

RINGS, SIDES = 1000, 500


def torus():
    u = 2 * np.pi * np.arange(RINGS) / RINGS
    v = 2 * np.pi * np.arange(SIDES) / SIDES
    uu, vv = np.meshgrid(u, v, indexing="ij")
    x = ((0.6 + 0.25 * np.cos(vv)) * np.cos(uu)).astype(np.float32).ravel()
    y = ((0.6 + 0.25 * np.cos(vv)) * np.sin(uu)).astype(np.float32).ravel()
    z = (0.25 * np.sin(vv)).astype(np.float32).ravel()
    attr = (np.sin(3.0 * x) + np.cos(2.0 * y) + z).astype(np.float32)
    i, j = np.meshgrid(np.arange(RINGS), np.arange(SIDES), indexing="ij")
    a = i * SIDES + j
    b = ((i + 1) % RINGS) * SIDES + j
    c = ((i + 1) % RINGS) * SIDES + (j + 1) % SIDES
    d = i * SIDES + (j + 1) % SIDES
    tris = np.stack([np.stack([a, b, c], -1), np.stack([a, c, d], -1)], 2).reshape(-1, 3)
    poly = vtk.vtkPolyData()
    pts = vtk.vtkPoints()
    pts.SetData(numpy_support.numpy_to_vtk(np.stack([x, y, z], 1), deep=True))
    poly.SetPoints(pts)
    cells = np.hstack([np.full((len(tris), 1), 3), tris]).astype(np.int64).ravel()
    arr = vtk.vtkCellArray()
    arr.SetCells(len(tris), numpy_support.numpy_to_vtkIdTypeArray(cells, deep=True))
    poly.SetPolys(arr)
    poly.GetPointData().SetScalars(numpy_support.numpy_to_vtk(attr, deep=True))
    return poly, float(attr.min()), float(attr.max())


def best_of(runs, fn):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        out = fn()
        times.append(time.perf_counter() - t0)
    return min(times) * 1000, out


def main():
    poly, lo, hi = torus()

    def contour(strip):
        f = vtk.vtkContourFilter()
        f.SetInputData(poly)
        f.ComputeScalarsOff()
        for k in range(1, 21):
            f.SetValue(k - 1, lo + (hi - lo) * k / 21.0)
        if not strip:
            f.Update()
            return f.GetOutput()
        s = vtk.vtkStripper()
        s.SetInputConnection(f.GetOutputPort())
        s.SetMaximumLength(1000000)
        s.JoinContiguousSegmentsOn()
        s.Update()
        return s.GetOutput()

    ms, out = best_of(3, lambda: contour(False))
    print(f"vtkContourFilter, 20 levels: {ms:.1f} ms, {out.GetNumberOfPoints()} points")
    ms, out = best_of(3, lambda: contour(True))
    print(f"vtkContourFilter + vtkStripper: {ms:.1f} ms, {out.GetNumberOfLines()} polylines")


main()
