#!/usr/bin/python3
"""Makes the point-cloud fixtures of tests/data/mesh/pointcloud.

python3-open3d writes a small cloud (positions in millimetres, unit normals, colours) as
binary PLY, text PLY and XYZ (kept as open3d_xyz.asc, the extension our reader takes);
cloud.txt holds the arrays it was given, one point a line: x y z nx ny nz r g b.
Our file: the mesh tests write the same cloud through our OBJ writer as ours_points.obj
into this folder when MORVANE_POINT_CLOUD_FIXTURES names it. Open3D cannot read an OBJ
without faces, so it reads a copy with a strip of faces through every point appended (positions and colours); VTK's
OBJ reader (python3-vtk9) reads the positions and normals. What they read goes to
ours_read.txt in the form of cloud.txt. Run by hand after building mesh_tests:
    /usr/bin/python3 tests/tools/point_cloud_fixtures.py build/tests/mesh/mesh_tests
"""
import os
import subprocess
import sys

import numpy as np
import open3d as o3d
import vtk
from vtk.util.numpy_support import vtk_to_numpy

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "data", "mesh", "pointcloud"))

POINTS = [[12.5, -3.25, 100.125], [0, 0, 0], [-7.75, 20.5, 3.0], [1.0625, 2.5, -40.0], [55.5, -60.25, 7.125],
          [0.001, 12345.5, -0.5]]
NORMALS = [[1, 0, 0], [0, 0, 1], [0.6, 0.8, 0], [0, -0.6, 0.8], [-1, 0, 0], [0, 1, 0]]
COLOURS = [[255, 0, 0], [0, 255, 0], [0, 0, 255], [200, 100, 50], [17, 34, 51], [128, 128, 128]]


def write_rows(name, points, normals, colours):
    with open(os.path.join(OUT, name), "w") as f:
        for p, n, c in zip(points, normals, colours):
            f.write(" ".join(repr(float(v)) for v in list(p) + list(n)) + " " + " ".join(str(int(v)) for v in c) + "\n")


def open3d_files():
    cloud = o3d.geometry.PointCloud()
    cloud.points = o3d.utility.Vector3dVector(np.array(POINTS, dtype=np.float64))
    cloud.normals = o3d.utility.Vector3dVector(np.array(NORMALS, dtype=np.float64))
    cloud.colors = o3d.utility.Vector3dVector(np.array(COLOURS, dtype=np.float64) / 255.0)
    assert o3d.io.write_point_cloud(os.path.join(OUT, "open3d_binary.ply"), cloud, write_ascii=False)
    assert o3d.io.write_point_cloud(os.path.join(OUT, "open3d_ascii.ply"), cloud, write_ascii=True)
    xyz = os.path.join(OUT, "open3d.xyz")
    assert o3d.io.write_point_cloud(xyz, cloud)
    os.replace(xyz, os.path.join(OUT, "open3d_xyz.asc"))
    write_rows("cloud.txt", POINTS, NORMALS, COLOURS)


def read_ours():
    ours = os.path.join(OUT, "ours_points.obj")
    with open(ours) as f:
        text = f.read()
    faced = os.path.join(OUT, "faced.obj")
    with open(faced, "w") as f:
        f.write(text + "".join("f %d %d %d\n" % (i, i + 1, i + 2) for i in range(1, len(POINTS) - 1)))
    mesh = o3d.io.read_triangle_mesh(faced)
    os.remove(faced)
    points = np.asarray(mesh.vertices)
    colours = np.rint(np.asarray(mesh.vertex_colors) * 255)
    reader = vtk.vtkOBJReader()
    reader.SetFileName(ours)
    reader.Update()
    output = reader.GetOutput()
    vtk_points = vtk_to_numpy(output.GetPoints().GetData())
    normals = vtk_to_numpy(output.GetPointData().GetArray("Normals"))
    assert np.allclose(points, vtk_points, rtol=1e-6, atol=1e-6)
    write_rows("ours_read.txt", points, normals, colours)


def main():
    os.makedirs(OUT, exist_ok=True)
    open3d_files()
    env = dict(os.environ, MORVANE_POINT_CLOUD_FIXTURES=OUT)
    subprocess.run([sys.argv[1], "--gtest_filter=PointCloudReferences.*"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    read_ours()


if __name__ == "__main__":
    main()
