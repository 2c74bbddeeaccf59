#!/usr/bin/python3
"""Reference figures for the isosurface and label-mesh tests (tests/mesh/isosurface,
tests/mesh/construct), from VTK 9 (python3-vtk9): vtkFlyingEdges3D for grey volumes and
vtkDiscreteMarchingCubes for labels, with vtkMassProperties for areas and volumes.

The volumes are synthetic and integral, built by the same formulas in the tests, so both
sides read identical voxels; each entry carries the voxel sum as a check. One volume
nobody here wrote: nibabel's test image anatomical.nii (python3-nibabel), its negative
values set to 0, saved as nibabel_anatomical.u16 (little-endian uint16, x fastest). Writes
tests/data/mesh/isosurface/references.txt: one "name key value" line per figure.
Run from the repository root: /usr/bin/python3 tests/tools/mesh_isosurface_references.py
"""
import numpy as np
import vtk
from vtk.util import numpy_support

OUT = "tests/data/mesh/isosurface/references.txt"


def sphere(nx, ny, nz, c, peak, slope):
    x, y, z = np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij")
    d2 = (x - c[0]) ** 2 + (y - c[1]) ** 2 + (z - c[2]) ** 2
    return np.maximum(0, peak - slope * d2).astype(np.uint16)


def torus(nx, ny, nz, c, ring, peak, slope):
    x, y, z = np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij")
    dx, dy, dz = x - c[0], y - c[1], z - c[2]
    q = np.sqrt(dx * dx + dy * dy) - ring
    f = q * q + dz * dz
    return np.maximum(0, np.floor(peak - slope * f)).astype(np.uint16)


def image_data(vol):
    """vol indexed [x][y][z] as vtkImageData with x fastest."""
    img = vtk.vtkImageData()
    img.SetDimensions(*vol.shape)
    arr = numpy_support.numpy_to_vtk(np.ascontiguousarray(vol.transpose(2, 1, 0)).ravel(), deep=True)
    img.GetPointData().SetScalars(arr)
    return img


def measures(poly):
    tri = vtk.vtkTriangleFilter()
    tri.SetInputData(poly)
    tri.Update()
    mp = vtk.vtkMassProperties()
    mp.SetInputData(tri.GetOutput())
    mp.Update()
    return poly.GetNumberOfPoints(), poly.GetNumberOfPolys(), mp.GetSurfaceArea(), mp.GetVolume()


def flying_edges(vol, level):
    fe = vtk.vtkFlyingEdges3D()
    fe.SetInputData(image_data(vol))
    fe.SetValue(0, level)
    fe.ComputeNormalsOff()
    fe.Update()
    return measures(fe.GetOutput())


def discrete(vol, label):
    dmc = vtk.vtkDiscreteMarchingCubes()
    dmc.SetInputData(image_data(vol))
    dmc.SetValue(0, label)
    dmc.ComputeNormalsOff()
    dmc.Update()
    return measures(dmc.GetOutput())


def capped(vol):
    c = vol.copy()
    c[0, :, :] = c[-1, :, :] = 0
    c[:, 0, :] = c[:, -1, :] = 0
    c[:, :, 0] = c[:, :, -1] = 0
    return c


lines = []


def emit(name, vol, figures):
    lines.append(f"{name} sum {int(vol.astype(np.int64).sum())}")
    for key, value in zip(("points", "triangles", "area", "volume"), figures):
        lines.append(f"{name} {key} {value:.9g}" if isinstance(value, float) else f"{name} {key} {value}")


level = float(np.float32(1000 + 0.1))
ball = sphere(48, 46, 44, (24, 23, 22), 2000, 3)
emit("sphere", ball, flying_edges(ball, level))
ring = torus(64, 63, 40, (32, 31.5, 19.5), 18.0, 2000, 10)
emit("torus", ring, flying_edges(ring, level))
# A ball cut by three faces of the grid: the capped builders equal the plain one on the
# volume with its border layer set to 0.
cut = sphere(30, 30, 30, (4, 26, 15), 2000, 3)
emit("cut_sphere_capped", cut, flying_edges(capped(cut), level))
# Label 2 (bit value 4) of a byte volume: a ball with a bit of another label mixed in.
lab = np.zeros((40, 38, 36), np.uint8)
x, y, z = np.meshgrid(np.arange(40), np.arange(38), np.arange(36), indexing="ij")
lab[(x - 20) ** 2 + (y - 18) ** 2 + (z - 17) ** 2 <= 144] |= 4
lab[(x + y + z) % 3 == 0] |= 1
emit("label_ball", lab, discrete((lab & 4).astype(np.uint8), 4))

import nibabel
anat = np.asanyarray(nibabel.load(nibabel.__path__[0] + "/tests/data/anatomical.nii").dataobj)
anat = np.clip(anat.astype(np.int32), 0, 65535).astype(np.uint16)
np.ascontiguousarray(anat.transpose(2, 1, 0)).astype("<u2").tofile("tests/data/mesh/isosurface/nibabel_anatomical.u16")
lines.append("anatomical size %d %d %d" % anat.shape)
emit("anatomical", anat, flying_edges(anat, float(np.float32(8000 + 0.1))))

with open(OUT, "w") as f:
    f.write("\n".join(lines) + "\n")
print("\n".join(lines))
