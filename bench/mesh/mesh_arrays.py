"""Shared by the mesh benchmark scripts: the raw vertex (.f32) and triangle (.i32) files the
benchmarks write with --write-mesh, as VTK poly data, and the median time of a few runs."""

import statistics
import time

import numpy as np


def read_mesh(stem):
    """The points (n x 3 float32) and triangles (m x 3 int32) of stem.f32 and stem.i32."""
    pts = np.fromfile(stem + ".f32", dtype="<f4").reshape(-1, 3)
    tris = np.fromfile(stem + ".i32", dtype="<i4").reshape(-1, 3)
    return pts, tris


def poly_data(pts, tris):
    """A vtkPolyData of the points and triangles (deep copies)."""
    import vtk
    from vtk.util import numpy_support

    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(pts), deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    offsets = np.arange(0, 3 * len(tris) + 1, 3, dtype=np.int64)
    cells.SetData(numpy_support.numpy_to_vtk(offsets, deep=True, array_type=vtk.VTK_ID_TYPE),
                  numpy_support.numpy_to_vtk(tris.reshape(-1).astype(np.int64), deep=True,
                                             array_type=vtk.VTK_ID_TYPE))
    poly.SetPolys(cells)
    return poly


def median_of(run, n=3):
    """The median wall time of n calls of run, and the last call's result."""
    times, result = [], None
    for _ in range(n):
        start = time.perf_counter()
        result = run()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result
