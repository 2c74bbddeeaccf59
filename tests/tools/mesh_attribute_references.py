#!/usr/bin/python3
"""Reference figures for the vertex-attribute and isoline tests (tests/mesh/attributes).

The mesh is VTK's sphere source (python3-vtk9) with its cap above z = 0.7 cut away, so
that isolines both close and end on the rim; the attribute is sin(3x) + cos(2y) + z / 2,
rounded to float32 as the mesh stores it. Isolines come from vtkContourFilter +
vtkStripper per threshold: the crossing points, and the polylines as the connected
components of the contour's segments (open ones hold an end point), beside the count of
vtkStripper's output, which leaves some polylines in two pieces; histograms, the nice
range, statistics and one-ring averages and medians (upper middle of the sorted set)
from numpy, with every seventh vertex left without an attribute.
Writes tests/data/mesh/attributes/sphere_cut.txt, the same mesh as sphere_cut.off (for the
dialogs' tests, which load it as a file) and references.txt.
Run from the repository root: /usr/bin/python3 tests/tools/mesh_attribute_references.py
"""
import numpy as np
import vtk
from vtk.util import numpy_support

OUT_DIR = "tests/data/mesh/attributes/"


def cut_sphere():
    src = vtk.vtkSphereSource()
    src.SetThetaResolution(40)
    src.SetPhiResolution(28)
    src.Update()
    poly = src.GetOutput()
    pts = numpy_support.vtk_to_numpy(poly.GetPoints().GetData()).astype(np.float32)
    tris = numpy_support.vtk_to_numpy(poly.GetPolys().GetData()).reshape(-1, 4)[:, 1:]
    keep = pts[tris].max(axis=1)[:, 2] <= 0.7 * 0.5  # the sphere's radius is 0.5
    tris = tris[keep]
    used = np.unique(tris)
    remap = -np.ones(len(pts), dtype=np.int64)
    remap[used] = np.arange(len(used))
    return pts[used], remap[tris]


def vtk_mesh(pts, tris, attr):
    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(pts.astype(np.float32), deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    for t in tris:
        cells.InsertNextCell(3, [int(i) for i in t])
    poly.SetPolys(cells)
    poly.GetPointData().SetScalars(numpy_support.numpy_to_vtk(attr.astype(np.float32), deep=True))
    return poly


def polylines_of_segments(lines):
    """Open and closed polylines among the two-point cells of the contour's output: the
    connected components of its segment graph, open when one has a point of degree one."""
    adj = {}
    ids = vtk.vtkIdList()
    lines.InitTraversal()
    while lines.GetNextCell(ids):
        a, b = ids.GetId(0), ids.GetId(1)
        adj.setdefault(a, set()).add(b)
        adj.setdefault(b, set()).add(a)
    seen, open_count, loops = set(), 0, 0
    for start in adj:
        if start in seen:
            continue
        stack, is_open = [start], False
        seen.add(start)
        while stack:
            u = stack.pop()
            is_open |= len(adj[u]) == 1
            for w in adj[u] - seen:
                seen.add(w)
                stack.append(w)
        open_count += is_open
        loops += not is_open
    return open_count, loops


def isolines(poly, tau):
    contour = vtk.vtkContourFilter()
    contour.SetInputData(poly)
    contour.SetValue(0, tau)
    contour.ComputeScalarsOff()
    stripper = vtk.vtkStripper()
    stripper.SetInputConnection(contour.GetOutputPort())
    stripper.SetMaximumLength(1000000)
    stripper.JoinContiguousSegmentsOn()
    stripper.Update()
    out = contour.GetOutput()
    open_count, loops = polylines_of_segments(out.GetLines())
    crossing = numpy_support.vtk_to_numpy(out.GetPoints().GetData())
    return stripper.GetOutput().GetNumberOfLines(), open_count, loops, crossing


def rings(n, tris):
    nb = [set() for _ in range(n)]
    for t in tris:
        for a in t:
            nb[a].update(int(b) for b in t if b != a)
    return nb


def main():
    pts, tris = cut_sphere()
    x, y, z = pts[:, 0].astype(np.float64), pts[:, 1].astype(np.float64), pts[:, 2].astype(np.float64)
    attr = (np.sin(3 * x / 0.5) + np.cos(2 * y / 0.5) + z).astype(np.float32)
    with open(OUT_DIR + "sphere_cut.txt", "w") as f:
        f.write(f"vertices {len(pts)}\n")
        for p, a in zip(pts, attr):
            f.write(f"{p[0]:.9g} {p[1]:.9g} {p[2]:.9g} {a:.9g}\n")
        f.write(f"triangles {len(tris)}\n")
        for t in tris:
            f.write(f"{t[0]} {t[1]} {t[2]}\n")
    with open(OUT_DIR + "sphere_cut.off", "w") as f:
        f.write(f"OFF\n{len(pts)} {len(tris)} 0\n")
        f.writelines(f"{p[0]:.9g} {p[1]:.9g} {p[2]:.9g}\n" for p in pts)
        f.writelines(f"3 {t[0]} {t[1]} {t[2]}\n" for t in tris)

    lines = []
    poly = vtk_mesh(pts, tris, attr)
    lo, hi = float(attr.min()), float(attr.max())
    for tau in np.linspace(lo, hi, 22)[1:-1]:
        tau = float(np.float32(tau)) + 1e-6  # clear of every vertex value
        assert not np.any(attr.astype(np.float64) == tau)
        stripped, open_count, loops, crossing = isolines(poly, tau)
        lines.append(f"isolines {tau:.17g} {open_count + loops} {loops} {len(crossing)} {stripped}")
        lines += [f"{p[0]:.9g} {p[1]:.9g} {p[2]:.9g}" for p in crossing]

    a = attr.astype(np.float64)
    a[::7] = np.nan
    have = ~np.isnan(a)
    v = a[have]
    lines.append(f"stats {len(v)} {v.mean():.17g} {v.min():.17g} {v.max():.17g} {v.std(ddof=1):.17g}")
    for name, t, p, rmin, rmax, n in [("plain", 0, 0.0, 0.0, 0.0, 16), ("tanh", 1, 0.7, -0.5, 0.5, 10),
                                      ("abs", 2, 0.0, 0.2, 1.4, 7)]:
        tv = {0: v, 1: np.tanh(v * p), 2: np.abs(v)}[t]
        lo_r, hi_r = (tv.min(), tv.max()) if rmin == 0 and rmax == 0 else (rmin, rmax)
        k = np.rint((n - 1) * (tv - lo_r) / (hi_r - lo_r))
        k = k[(k >= 0) & (k <= n - 1)].astype(np.int64)
        counts = np.bincount(k, minlength=n)
        lines.append(f"histo {name} {t} {p} {rmin} {rmax} {tv.min():.17g} {tv.max():.17g} "
                     + " ".join(str(c) for c in counts))
    s = np.sort(v)
    k = int(np.rint(len(s) * 2.5 / 100))
    lines.append(f"nicerange 2.5 {s[k]:.17g} {s[len(s) - 1 - k]:.17g}")

    nb = rings(len(pts), tris)
    average, median = np.full(len(pts), np.nan), np.full(len(pts), np.nan)
    for i in np.nonzero(have)[0]:
        vals = np.array([a[i]] + [a[j] for j in sorted(nb[i]) if have[j]], dtype=np.float32)
        average[i] = np.mean(vals.astype(np.float64))
        median[i] = np.sort(vals)[len(vals) // 2]
    lines.append("filtered")
    lines += [f"{m:.9g} {d:.9g}" for m, d in zip(average, median)]
    with open(OUT_DIR + "references.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


main()
