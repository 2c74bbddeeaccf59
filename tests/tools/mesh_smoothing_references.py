#!/usr/bin/python3
"""Reference figures of the mesh smoothing tests (tests/data/mesh/smoothing), made by
outside tools on meshes nobody here wrote: Open3D's sphere and a cut of it, with seeded
noise along the normals.

- noisy_sphere.off, noisy_cap.off: the meshes (float32 positions, exactly as written).
- *_vtk_pass.off: one pass of vtkSmoothPolyDataFilter (relaxation 0.18, that is 0.9 times
  the step 0.2; no feature edges; the cap with its boundary held), the uniform Laplacian
  over the same neighbours. VTK moves the points in place in index order (a point sees
  the new positions of the points before it); the pass we compare with moves every vertex
  from the old positions, so each vertex's new position is VTK's for that vertex numbered
  first.
- taubin_volume.txt: the sphere's volume before and after Open3D's filter_smooth_taubin
  and filter_smooth_laplacian (10 iterations each, default factors) on the larger noisy
  sphere noisy_sphere_fine.off.

Needs apt python3-vtk9, python3-open3d, python3-numpy. Run from the source root.
"""
import numpy as np
import open3d as o3d
import vtk
from vtk.util import numpy_support

OUT = "tests/data/mesh/smoothing/"


def noisy(mesh, amplitude, seed):
    mesh.compute_vertex_normals()
    rng = np.random.default_rng(seed)
    p = np.asarray(mesh.vertices)
    n = np.asarray(mesh.vertex_normals)
    p = p + n * rng.normal(0, amplitude, size=(len(p), 1))
    return p.astype(np.float32), np.asarray(mesh.triangles, dtype=np.int64)


def write_off(name, pts, tris):
    with open(OUT + name, "w") as f:
        f.write("OFF\n%d %d 0\n" % (len(pts), len(tris)))
        for p in pts:
            f.write("%.9g %.9g %.9g\n" % tuple(float(c) for c in p))
        for t in tris:
            f.write("3 %d %d %d\n" % tuple(t))


def vtk_first_point(pts, tris, relaxation, boundary):
    poly = vtk.vtkPolyData()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(pts, deep=True))
    poly.SetPoints(points)
    cells = vtk.vtkCellArray()
    for t in tris:
        cells.InsertNextCell(3, [int(i) for i in t])
    poly.SetPolys(cells)
    f = vtk.vtkSmoothPolyDataFilter()
    f.SetInputData(poly)
    f.SetNumberOfIterations(1)
    f.SetRelaxationFactor(relaxation)
    f.SetConvergence(0.0)
    f.FeatureEdgeSmoothingOff()
    f.SetBoundarySmoothing(boundary)
    f.Update()
    out = numpy_support.vtk_to_numpy(f.GetOutput().GetPoints().GetData())
    assert len(out) == len(pts)
    return out[0].astype(np.float32)


def vtk_pass(pts, tris, relaxation, boundary):
    out = np.empty_like(pts)
    for i in range(len(pts)):
        order = np.concatenate(([i], np.delete(np.arange(len(pts)), i)))
        place = np.empty(len(pts), dtype=np.int64)
        place[order] = np.arange(len(pts))
        out[i] = vtk_first_point(pts[order], place[tris], relaxation, boundary)
    return out


def volume(pts, tris):
    a, b, c = pts[tris[:, 0]], pts[tris[:, 1]], pts[tris[:, 2]]
    return float(np.einsum("ij,ij->i", a.astype(np.float64), np.cross(b, c).astype(np.float64)).sum() / 6)


relaxation = float(np.float32(0.9 * np.float64(np.float32(0.2))))
sphere_pts, sphere_tris = noisy(o3d.geometry.TriangleMesh.create_sphere(radius=100, resolution=12), 3.0, 7)
write_off("noisy_sphere.off", sphere_pts, sphere_tris)
write_off("noisy_sphere_vtk_pass.off", vtk_pass(sphere_pts, sphere_tris, relaxation, True), sphere_tris)

# The upper part of the sphere (z > 20): an open cap whose border VTK holds.
keep = np.all(sphere_pts[sphere_tris][:, :, 2] > 20, axis=1)
cap_tris = sphere_tris[keep]
used = np.unique(cap_tris)
renumber = -np.ones(len(sphere_pts), dtype=np.int64)
renumber[used] = np.arange(len(used))
cap_pts, cap_tris = sphere_pts[used], renumber[cap_tris]
write_off("noisy_cap.off", cap_pts, cap_tris)
write_off("noisy_cap_vtk_pass.off", vtk_pass(cap_pts, cap_tris, relaxation, False), cap_tris)

fine_pts, fine_tris = noisy(o3d.geometry.TriangleMesh.create_sphere(radius=100, resolution=30), 2.0, 11)
write_off("noisy_sphere_fine.off", fine_pts, fine_tris)
lines = ["volume_before %.6f" % volume(fine_pts, fine_tris)]
for name, run in (("open3d_taubin_10", lambda m: m.filter_smooth_taubin(number_of_iterations=10)),
                  ("open3d_laplacian_10", lambda m: m.filter_smooth_laplacian(number_of_iterations=10))):
    mesh = o3d.geometry.TriangleMesh(o3d.utility.Vector3dVector(fine_pts.astype(np.float64)),
                                     o3d.utility.Vector3iVector(fine_tris.astype(np.int32)))
    out = run(mesh)
    lines.append("%s %.6f" % (name, volume(np.asarray(out.vertices), fine_tris)))
with open(OUT + "taubin_volume.txt", "w") as f:
    f.write("\n".join(lines) + "\n")
print("\n".join(lines))
