#!/usr/bin/python3
"""Crossings of lines with the torus fixture, by VTK's OBB tree, for the 3D ruler test.

Run by hand with Debian's python3-vtk9:
    /usr/bin/python3 tests/tools/display3d_ruler_crossings.py > tests/data/app/display3d/torus_ruler_crossings.txt

Each case is a ruler (first end p0, second end p1). VTK intersects a segment only, so the
segment given to it runs from p0 - 4 (p1 - p0) to p0 + 4 (p1 - p0): every crossing of the
whole line through the torus lies on it. Output per case: a line "ruler x0 y0 z0 x1 y1 z1 n"
and n lines "x y z" of the crossings ordered along the ruler's direction.
"""
import os
import vtk

HERE = os.path.dirname(os.path.abspath(__file__))
MESH = os.path.join(HERE, "..", "data", "mesh", "torus.off")

RULERS = [
    ((-20.0, 0.1, 0.5), (20.0, 0.1, 0.5)),  # across the ring: four crossings
    ((12.0, 0.3, -10.0), (12.0, 0.3, 10.0)),  # through the tube: two
    ((0.0, 0.3, 0.2), (20.0, 0.3, 0.2)),  # from the hole: two crossings behind the first end
    ((-20.0, -15.0, 3.0), (20.0, 15.0, -3.0)),  # oblique
    ((0.0, 0.0, 10.0), (0.0, 0.0, 20.0)),  # down the axis: none
]


def read_off(path):
    with open(path) as f:
        words = f.read().split()
    assert words[0] == "OFF"
    nv, nf = int(words[1]), int(words[2])
    pos = 4
    points = vtk.vtkPoints()
    for _ in range(nv):
        points.InsertNextPoint(float(words[pos]), float(words[pos + 1]), float(words[pos + 2]))
        pos += 3
    polys = vtk.vtkCellArray()
    for _ in range(nf):
        n = int(words[pos])
        polys.InsertNextCell(n)
        for k in range(n):
            polys.InsertCellPoint(int(words[pos + 1 + k]))
        pos += 1 + n
    mesh = vtk.vtkPolyData()
    mesh.SetPoints(points)
    mesh.SetPolys(polys)
    return mesh


def main():
    tree = vtk.vtkOBBTree()
    tree.SetDataSet(read_off(MESH))
    tree.BuildLocator()
    for p0, p1 in RULERS:
        d = [b - a for a, b in zip(p0, p1)]
        start = [a - 4 * c for a, c in zip(p0, d)]
        end = [a + 4 * c for a, c in zip(p0, d)]
        hits = vtk.vtkPoints()
        tree.IntersectWithLine(start, end, hits, None)
        found = [hits.GetPoint(i) for i in range(hits.GetNumberOfPoints())]
        found.sort(key=lambda p: sum((p[k] - start[k]) * d[k] for k in range(3)))
        print("ruler %s %d" % (" ".join("%.17g" % v for v in p0 + p1), len(found)))
        for p in found:
            print("%.17g %.17g %.17g" % p)


main()
