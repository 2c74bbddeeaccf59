#!/usr/bin/python3
"""Reference fixtures of the volume-slice tests (tests/data/volume/slices).

path_spline.txt: a natural cubic spline (scipy.interpolate.CubicSpline, bc_type='natural')
in chord-length parameter through the control points, evaluated where the path sampler
places its samples (each segment from its start every 2 units, every quarter of a segment
shorter than 8 units, stopping a third of a step before its end; then the last point).

plane_volume.nii.gz (nibabel) and plane_samples.txt / strip_samples.txt: the interpolated
values scipy.ndimage.map_coordinates(order=1) gives on the grid of plane 2 and of the
panoramic strip of the slice that slice_sampling_test.cpp builds (a straight two-point
path, so that the frame is the rotation turning +z onto the path, rolled by globalAngle).

Run from the repository root: /usr/bin/python3 tests/tools/volume_slices_references.py
Needs python3-numpy, python3-scipy, python3-nibabel.
"""
import math
import os

import nibabel as nib
import numpy as np
from scipy.interpolate import CubicSpline
from scipy.ndimage import map_coordinates

OUT = "tests/data/volume/slices"
STEP = 2.0


def path_fixture():
    pts = np.array([[0, 0, 0], [40, 30, 10], [90, 20, 40], [120, -10, 60], [123, -12, 62]],
                   dtype=float)
    h = np.linalg.norm(np.diff(pts, axis=0), axis=1)
    s = np.concatenate([[0], np.cumsum(h)])
    spline = CubicSpline(s, pts, bc_type="natural")
    params = []
    for i, hi in enumerate(h):
        params.append(s[i])
        step = hi / 4 if hi < 4 * STEP else STEP
        j = 1
        while j <= 1001 and j * step <= hi - step / 3:
            params.append(s[i] + j * step)
            j += 1
    params.append(s[-1])
    values = spline(np.array(params))
    values[0] = pts[0]
    values[-1] = pts[-1]
    with open(os.path.join(OUT, "path_spline.txt"), "w") as f:
        f.write("# control points, then the samples x y z\n")
        f.write(f"{len(pts)}\n")
        for p in pts:
            f.write(" ".join(f"{v:.17g}" for v in p) + "\n")
        f.write(f"{len(values)}\n")
        for p in values:
            f.write(" ".join(f"{v:.17g}" for v in p) + "\n")


def rotate(v, axis, angle):
    axis = axis / np.linalg.norm(axis)
    return (v * math.cos(angle) + np.cross(axis, v) * math.sin(angle)
            + axis * np.dot(axis, v) * (1 - math.cos(angle)))


def sampling_fixture():
    rng = np.random.default_rng(11)
    nx, ny, nz = 24, 20, 16
    x, y, z = np.meshgrid(np.arange(nx), np.arange(ny), np.arange(nz), indexing="ij")
    vol = (1000 + 40 * x + 25 * y * np.sin(z / 3.0) + rng.integers(0, 300, size=x.shape))
    vol = vol.astype(np.uint16)
    voxel_mm = (0.5, 0.6, 0.7)
    img = nib.Nifti1Image(vol, np.diag([*voxel_mm, 1.0]))
    img.header.set_xyzt_units("mm")
    nib.save(img, os.path.join(OUT, "plane_volume.nii.gz"))
    units = np.array(voxel_mm) * 10  # length units per voxel

    # The slice of slice_sampling_test.cpp.
    p0, p1 = np.array([20.0, 25, 10]), np.array([100.0, 60, 90])
    w, h, d = 40, 30, 20
    dims = np.array([1.5, 1.25, 2.0])
    global_angle, off2, position = 0.4, 0.3, 0.5
    t = (p1 - p0) / np.linalg.norm(p1 - p0)
    n = np.array([-math.sin(global_angle), math.cos(global_angle), 0.0])
    zaxis = np.array([0.0, 0, 1])
    n = rotate(n, np.cross(zaxis, t), math.acos(np.dot(zaxis, t)))
    b = np.cross(n, t)
    b /= np.linalg.norm(b)
    centre = p0 + position * (p1 - p0)

    # The planes read voxel centres at half-integer coordinates, the strip at integers.
    def sample(world, shift):
        v = world / units - shift
        vals = map_coordinates(vol.astype(float), v.T, order=1, mode="nearest")
        lim = np.array([nx - 1, ny - 1, nz - 1])
        inside = np.all((v >= 1e-6) & (v <= lim - 1e-6), axis=1)
        return vals, inside

    rows = []
    for r in range(h):
        for c in range(w):
            X, Y, Z = (c + 0.5 - w / 2) * dims[0], (r + 0.5 - h / 2) * dims[1], d / 2 * off2 * dims[2]
            rows.append(centre + X * b + Y * n + Z * t)
    vals, inside = sample(np.array(rows), 0.5)
    with open(os.path.join(OUT, "plane_samples.txt"), "w") as f:
        f.write(f"# plane 2, {w} x {h}: inside value, row after row\n")
        for i, v in zip(inside, vals):
            f.write(f"{int(i)} {v:.9g}\n")

    length = np.linalg.norm(p1 - p0)
    last = int(math.floor((length - STEP / 3) / STEP)) + 1  # index of the end sample
    coords = [p0 + j * STEP * t for j in range(last)] + [p1]
    cols = int(round(length / dims[2]))
    f32 = np.float32(1.0) / np.float32(cols - 1)
    pts = []
    for r in range(h):
        o = (r - h / 2) * dims[1]
        for c in range(cols):
            j = int(round(float(np.float32(c) * f32) * last))
            pts.append(coords[j] + n * o)
    vals, inside = sample(np.array(pts), 0.0)
    with open(os.path.join(OUT, "strip_samples.txt"), "w") as f:
        f.write(f"# panoramic strip, {cols} x {h}: inside value, row after row\n")
        for i, v in zip(inside, vals):
            f.write(f"{int(i)} {v:.9g}\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    path_fixture()
    sampling_fixture()
