#!/usr/bin/python3
"""Frames per second of VTK orbiting the torus of mesh_draw_bench off screen.

Needs python3-vtk9 (apt), not part of the build or the tests. The same torus (radii
40 and 15, rings x sides quads split in two triangles), 1280 x 1024 pixels, parallel
projection, one degree of azimuth per frame. Run in the same session as the bench:
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 bench/mesh/mesh_draw_vs_vtk.py 250 2000
"""
import sys
import time

import vtk


def orbit_fps(thousands, frames=20):
    torus = vtk.vtkParametricTorus()
    torus.SetRingRadius(40)
    torus.SetCrossSectionRadius(15)
    source = vtk.vtkParametricFunctionSource()
    source.SetParametricFunction(torus)
    sides = 1000 if thousands >= 1000 else 500
    source.SetUResolution(thousands * 1000 // (2 * sides))
    source.SetVResolution(sides)
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(source.GetOutputPort())
    triangles.Update()
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputConnection(triangles.GetOutputPort())
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(1, 1, 1)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(1280, 1024)
    window.AddRenderer(renderer)
    renderer.GetActiveCamera().ParallelProjectionOn()
    renderer.ResetCamera()
    window.Render()
    start = time.time()
    for _ in range(frames):
        renderer.GetActiveCamera().Azimuth(1)
        window.Render()
    return triangles.GetOutput().GetNumberOfCells(), frames / (time.time() - start)


for arg in sys.argv[1:] or ["250", "2000"]:
    count, fps = orbit_fps(int(arg))
    print(f"VTK orbit {count} triangles: {fps:.2f} fps")
