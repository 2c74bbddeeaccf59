#!/usr/bin/python3
"""Writes VTK's sphere source of radius 20 at theta and phi resolution RES (or THETA PHI),
cleaned, as binary PLY: the sphere tests/mesh/support/uv_sphere.h builds vertex for vertex
(read in mm). /usr/bin/python3 tests/tools/mesh_uv_sphere_vtk.py RES [PHI] OUT.ply
(needs python3-vtk9)."""
import sys

import vtk

theta = int(sys.argv[1])
phi = int(sys.argv[2]) if len(sys.argv) > 3 else theta
sphere = vtk.vtkSphereSource()
sphere.SetRadius(20)
sphere.SetThetaResolution(theta)
sphere.SetPhiResolution(phi)
clean = vtk.vtkCleanPolyData()
clean.SetInputConnection(sphere.GetOutputPort())
writer = vtk.vtkPLYWriter()
writer.SetInputConnection(clean.GetOutputPort())
writer.SetFileName(sys.argv[-1])
writer.SetFileTypeToBinary()
writer.Write()
