#!/usr/bin/python3
"""Points of an OpenSCAD sphere, slightly jittered, and Open3D's ball-pivoting surface over them, for the
ball-pivoting tests (tests/mesh/construct/ball_pivoting_test.cpp).

Needs openscad and python3-open3d. Writes tests/data/mesh/isosurface/bpa_sphere_points.txt
(one "x y z nx ny nz" line per vertex, the normals Open3D computes from the OpenSCAD
faces) and appends the figures of create_from_point_cloud_ball_pivoting to
tests/data/mesh/isosurface/bpa_reference.txt. Run from the repository root:
/usr/bin/python3 tests/tools/mesh_ball_pivoting_reference.py
"""
import os
import subprocess
import tempfile

import numpy as np
import open3d as o3d

RADIUS = 20.0
DATA = "tests/data/mesh/isosurface"

with tempfile.TemporaryDirectory() as tmp:
    scad = os.path.join(tmp, "sphere.scad")
    stl = os.path.join(tmp, "sphere.stl")
    with open(scad, "w") as f:
        f.write("sphere(r=50, $fn=24);\n")
    subprocess.run(["openscad", "-o", stl, scad], check=True, capture_output=True)
    mesh = o3d.io.read_triangle_mesh(stl)
mesh.remove_duplicated_vertices()
mesh.compute_vertex_normals()
# OpenSCAD's rings are cocircular, four points to a band quad: every such quad has
# two equally good splits. A fixed small jitter, as a scanner would leave, breaks the ties.
rng = np.random.default_rng(45)
points = np.asarray(mesh.vertices) + rng.uniform(-0.5, 0.5, (len(mesh.vertices), 3))
normals = np.asarray(mesh.vertex_normals)
with open(os.path.join(DATA, "bpa_sphere_points.txt"), "w") as f:
    for p, n in zip(points, normals):
        f.write("%.9g %.9g %.9g %.9g %.9g %.9g\n" % (*p, *n))

cloud = o3d.geometry.PointCloud()
cloud.points = o3d.utility.Vector3dVector(points)
cloud.normals = o3d.utility.Vector3dVector(normals)
surface = o3d.geometry.TriangleMesh.create_from_point_cloud_ball_pivoting(cloud, o3d.utility.DoubleVector([RADIUS]))
with open(os.path.join(DATA, "bpa_reference.txt"), "w") as f:
    f.write("radius %g\n" % RADIUS)
    f.write("triangles %d\n" % len(surface.triangles))
    f.write("area %.9g\n" % surface.get_surface_area())
    f.write("watertight %d\n" % int(surface.is_watertight()))
print(open(os.path.join(DATA, "bpa_reference.txt")).read())
