#!/usr/bin/python3
"""Makes the independent coverage masks of tests/data/mesh/draw.

VTK (apt: python3-vtk9) renders the OpenSCAD meshes of tests/data/mesh off screen
with the camera of the mesh drawing tests (orthographic, eye 30 degrees below +z at
distance 50, view 32 x 32 units, 200 x 200 pixels) and writes which pixels the mesh
covers (black on white). The tests compare the coverage of their own renders with
these masks. With a folder argument it also reports, for every <name>.actual.png the
tests wrote there, how many pixels disagree with the mask. Run by hand:
    /usr/bin/python3 tests/tools/mesh_draw_fixtures.py [folder of .actual.png]
"""
import os
import sys

import numpy as np
import vtk
from vtk.util.numpy_support import vtk_to_numpy

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "mesh")
OUT = os.path.join(DATA, "draw")
SIZE = 200


def read_off(path):
    words = [w for line in open(path) for w in line.split("#")[0].split()]
    nv, nf = int(words[1]), int(words[2])
    pos = 4
    pts = np.array(words[pos:pos + 3 * nv], dtype=float).reshape(nv, 3)
    pos += 3 * nv
    faces = []
    for _ in range(nf):
        k = int(words[pos])
        faces.append([int(w) for w in words[pos + 1:pos + 1 + k]])
        pos += 1 + k
    return pts, faces


def coverage(name, clip_max_x=None):
    pts, faces = read_off(os.path.join(DATA, name + ".off"))
    points = vtk.vtkPoints()
    for p in pts:
        points.InsertNextPoint(*p)
    polys = vtk.vtkCellArray()
    for f in faces:
        polys.InsertNextCell(len(f), f)
    poly = vtk.vtkPolyData()
    poly.SetPoints(points)
    poly.SetPolys(polys)
    source = poly
    if clip_max_x is not None:
        plane = vtk.vtkPlane()
        plane.SetOrigin(clip_max_x, 0, 0)
        plane.SetNormal(-1, 0, 0)
        clipper = vtk.vtkClipPolyData()
        clipper.SetInputData(poly)
        clipper.SetClipFunction(plane)
        clipper.Update()
        source = clipper.GetOutput()
    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(source)
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    actor.GetProperty().SetColor(0, 0, 0)
    actor.GetProperty().LightingOff()
    renderer = vtk.vtkRenderer()
    renderer.SetBackground(1, 1, 1)
    renderer.AddActor(actor)
    camera = renderer.GetActiveCamera()
    camera.ParallelProjectionOn()
    camera.SetPosition(0, -25, 43.30127)
    camera.SetFocalPoint(0, 0, 0)
    camera.SetViewUp(0, 0.8660254, 0.5)
    camera.SetParallelScale(16)
    camera.SetClippingRange(1, 100)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetMultiSamples(0)
    window.SetSize(SIZE, SIZE)
    window.AddRenderer(renderer)
    window.Render()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.Update()
    rgb = vtk_to_numpy(grab.GetOutput().GetPointData().GetScalars()).reshape(SIZE, SIZE, -1)[::-1, :, :3]
    return rgb.min(axis=2) < 128


def write_mask(mask, path):
    image = vtk.vtkImageData()
    image.SetDimensions(SIZE, SIZE, 1)
    image.AllocateScalars(vtk.VTK_UNSIGNED_CHAR, 1)
    scalars = image.GetPointData().GetScalars()
    values = np.where(mask[::-1], 0, 255).astype(np.uint8).ravel()
    for i, v in enumerate(values):
        scalars.SetValue(i, int(v))
    writer = vtk.vtkPNGWriter()
    writer.SetFileName(path)
    writer.SetInputData(image)
    writer.Write()


def read_png(path):
    reader = vtk.vtkPNGReader()
    reader.SetFileName(path)
    reader.Update()
    data = reader.GetOutput()
    w, h, _ = data.GetDimensions()
    return vtk_to_numpy(data.GetPointData().GetScalars()).reshape(h, w, -1)[::-1, :, :3]


MASKS = {
    "torus_vtk_mask": ("torus", None),
    "torus_clipped_vtk_mask": ("torus", 0.0),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    masks = {}
    for target, (name, clip) in MASKS.items():
        masks[target] = coverage(name, clip)
        write_mask(masks[target], os.path.join(OUT, target + ".png"))
        print(target, int(masks[target].sum()), "pixels covered")
    if len(sys.argv) > 1:
        for actual, target in (("torus_fill1", "torus_vtk_mask"), ("torus_clipped", "torus_clipped_vtk_mask")):
            path = os.path.join(sys.argv[1], actual + ".actual.png")
            if os.path.exists(path):
                ours = read_png(path).min(axis=2) < 255
                print(actual, "disagrees on", int((ours != masks[target]).sum()), "pixels")


main()
