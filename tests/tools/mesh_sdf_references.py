#!/usr/bin/python3
"""Reference fixtures of the solid operations (tests/data/mesh/solid).

OpenSCAD writes a sphere and a cube as STL; Open3D welds their corners and writes them as
OFF; Open3D's RaycastingScene gives the signed distance at every voxel centre of the grid
the distance field lays out (longest side divided into DIV - 3 voxels, the box centred),
and the voxels within half a voxel of the surface are saved as "i j k distance", positive
inside. Open3D counts inside as negative, and its sign comes from the parity of one ray's
crossings, which Open3D 0.16 gets wrong for many centres of this grid (the rays run
through edges and corners of the tessellation: 1928 of 4232 band voxels of the sphere):
the magnitude is Open3D's, the sign that of the generalised winding number. VTK's
vtkMassProperties gives the volume and area of each shape, ADMesh its volume.

Run from the repository root: /usr/bin/python3 tests/tools/mesh_sdf_references.py
"""
import math
import os
import subprocess
import tempfile

import numpy as np
import open3d as o3d
import vtk

OUT = os.path.join("tests", "data", "mesh", "solid")
DIV = 40
SHAPES = {
    "sdf_sphere": "sphere(r = 10, $fn = 24);",
    "sdf_cube": "cube([12, 8, 6], center = true);",
    "hollow_sphere": "sphere(r = 10, $fn = 64);",
}


def openscad_mesh(source):
    with tempfile.TemporaryDirectory() as tmp:
        scad, stl = os.path.join(tmp, "s.scad"), os.path.join(tmp, "s.stl")
        with open(scad, "w") as f:
            f.write(source)
        subprocess.run(["openscad", "-o", stl, scad], check=True, capture_output=True)
        mesh = o3d.io.read_triangle_mesh(stl)
        mesh.remove_duplicated_vertices()
        admesh = subprocess.run(["admesh", stl], check=True, capture_output=True, text=True).stdout
    volume = next(float(line.rsplit(":", 1)[1]) for line in admesh.splitlines() if "Volume   :" in line)
    return mesh, volume


def write_off(path, mesh):
    v = np.asarray(mesh.vertices, dtype=np.float32)
    t = np.asarray(mesh.triangles)
    with open(path, "w") as f:
        f.write(f"OFF\n{len(v)} {len(t)} 0\n")
        for p in v:
            f.write(f"{p[0]:.9g} {p[1]:.9g} {p[2]:.9g}\n")
        for tri in t:
            f.write(f"3 {tri[0]} {tri[1]} {tri[2]}\n")


def vtk_mass(mesh):
    points = vtk.vtkPoints()
    for p in np.asarray(mesh.vertices, dtype=np.float32):
        points.InsertNextPoint(*map(float, p))
    polys = vtk.vtkCellArray()
    for tri in np.asarray(mesh.triangles):
        polys.InsertNextCell(3, [int(i) for i in tri])
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(polys)
    props = vtk.vtkMassProperties()
    props.SetInputData(poly)
    props.Update()
    return props.GetVolume(), props.GetSurfaceArea()


def band_distances(mesh):
    v = np.asarray(mesh.vertices, dtype=np.float32).astype(np.float64)
    lo, hi = v.min(axis=0), v.max(axis=0)
    extent = hi - lo
    size = extent.max() / (DIV - 3)
    n = np.ceil(extent / size).astype(int) + 2
    origin = lo - (size * n - extent) / 2
    grid = np.stack(np.meshgrid(*[np.arange(k) for k in n], indexing="ij"), axis=-1).reshape(-1, 3)
    centres = origin + grid * size
    scene = o3d.t.geometry.RaycastingScene()
    scene.add_triangles(o3d.t.geometry.TriangleMesh.from_legacy(mesh))
    d = scene.compute_signed_distance(o3d.core.Tensor(centres.astype(np.float32))).numpy()
    keep = np.abs(d) < size / 2
    inside = np.array([winding_number(mesh, p) > 0.5 for p in centres[keep]])
    print("Open3D sign against the winding number, disagreeing:", int(((d[keep] < 0) != inside).sum()), "of",
          int(keep.sum()))
    return grid[keep], np.where(inside, 1, -1) * np.abs(d[keep]), n, size


def winding_number(mesh, p):
    """Sum of the solid angles of the triangles seen from p over 4 pi (van Oosterom and Strackee)."""
    v = np.asarray(mesh.vertices, dtype=np.float64)
    t = np.asarray(mesh.triangles)
    a, b, c = v[t[:, 0]] - p, v[t[:, 1]] - p, v[t[:, 2]] - p
    la, lb, lc = (np.linalg.norm(x, axis=1) for x in (a, b, c))
    num = np.einsum("ij,ij->i", a, np.cross(b, c))
    den = (la * lb * lc + np.einsum("ij,ij->i", a, b) * lc + np.einsum("ij,ij->i", b, c) * la
           + np.einsum("ij,ij->i", c, a) * lb)
    return 2 * np.arctan2(num, den).sum() / (4 * np.pi)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "mass_properties.txt"), "w") as summary:
        summary.write("# name vtk_volume vtk_area admesh_volume\n")
        for name, source in SHAPES.items():
            mesh, admesh_volume = openscad_mesh(source)
            write_off(os.path.join(OUT, name + ".off"), mesh)
            volume, area = vtk_mass(mesh)
            summary.write(f"{name} {volume:.9g} {area:.9g} {admesh_volume:.9g}\n")
            if not name.startswith("sdf_"):
                continue
            idx, dist, n, size = band_distances(mesh)
            with open(os.path.join(OUT, name + ".band.txt"), "w") as f:
                f.write(f"# divFactor {DIV} grid {n[0]} {n[1]} {n[2]} voxel {size:.12g}\n")
                for (i, j, k), value in zip(idx, dist):
                    f.write(f"{i} {j} {k} {value:.9g}\n")
    print("written to", OUT, "; inner sphere volume for R 10, w 2:", 4 / 3 * math.pi * 8 ** 3)


if __name__ == "__main__":
    main()
