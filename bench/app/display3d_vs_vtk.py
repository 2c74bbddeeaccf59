#!/usr/bin/python3
"""VTK's off-screen rendering of the torus meshes of display3d_bench.cpp, for comparison.

Needs python3-vtk9 (run with /usr/bin/python3 under the same X server). Prints, per mesh,
the frames per second of an orbit at 1280 x 1024 and the time of a 4000 x 3000 picture
read back into memory. The triangle counts (250000, 2000000) may be given as arguments;
both are run without any.
"""
import math
import sys
import time

import vtk


def torus(nu, nv):
    points = vtk.vtkPoints()
    for i in range(nu):
        u = 2 * math.pi * i / nu
        for j in range(nv):
            v = 2 * math.pi * j / nv
            points.InsertNextPoint((600 + 200 * math.cos(v)) * math.cos(u),
                                   (600 + 200 * math.cos(v)) * math.sin(u), 200 * math.sin(v))
    cells = vtk.vtkCellArray()
    for i in range(nu):
        for j in range(nv):
            a = i * nv + j
            b = ((i + 1) % nu) * nv + j
            c = ((i + 1) % nu) * nv + (j + 1) % nv
            d = i * nv + (j + 1) % nv
            cells.InsertNextCell(3, (a, b, c))
            cells.InsertNextCell(3, (a, c, d))
    mesh = vtk.vtkPolyData()
    mesh.SetPoints(points)
    mesh.SetPolys(cells)
    normals = vtk.vtkPolyDataNormals()
    normals.SetInputData(mesh)
    normals.Update()
    return normals.GetOutput()


def run(triangles):
    nu = 500 if triangles == 250000 else 2000
    mesh = torus(nu, triangles // (2 * nu))
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(mesh)
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(1, 1, 1)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.AddRenderer(renderer)
    window.SetSize(1280, 1024)
    renderer.GetActiveCamera().SetParallelProjection(1)
    renderer.ResetCamera()
    window.Render()
    frames = 60 if triangles == 250000 else 20
    start = time.perf_counter()
    for _ in range(frames):
        renderer.GetActiveCamera().Azimuth(1)
        window.Render()
    orbit = frames / (time.perf_counter() - start)
    window.SetSize(4000, 3000)
    start = time.perf_counter()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.ReadFrontBufferOff()
    grab.Update()
    picture = (time.perf_counter() - start) * 1000
    print("VTK %d triangles: orbit %.1f fps at 1280 x 1024; 4000 x 3000 picture %.0f ms"
          % (triangles, orbit, picture))
    sys.stdout.flush()


for n in [int(a) for a in sys.argv[1:]] or [250000, 2000000]:
    run(n)
