#!/usr/bin/python3
"""Fixtures of the software volume renderer tests (tests/volume/render), computed with
numpy from volumes written elsewhere: nibabel's test volume anatomical.nii and a
synthetic ball.

For each volume, written to tests/data/volume/render/:
  <name>.raw       uint16 little-endian voxels, x fastest (anatomical shifted by +610
                   so that its smallest value is 0)
  <name>_mip_z.raw uint8 per pixel (x fastest, row 0 = y 0): round(255 * max over z /
                   the volume's largest value), the orthographic maximum-intensity
                   projection along +z
  <name>_grey_mip_z.raw uint8: the largest windowed grey along z (the GPU's maximum-
                   intensity projection samples the windowed 8-bit texture)
  <name>_xray_z.raw uint8: the X-ray value 1 - exp(-sum * bright) * 255 rounded, the
                   sum over samples at z = 0, 2, 4, ... below nz - 1 of
                   (windowed grey / 255) ** gamma * 2, with the window of WINDOWS,
                   gamma 2.5, bright 0.1 (one sample per voxel, step 2)
Run: /usr/bin/python3 tests/tools/volume_render_references.py
"""
import os

import nibabel
import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "volume", "render")
WINDOWS = {"anatomical": (610, 8610), "ball": (0, 2000)}
GAMMA, BRIGHT, STEP = 2.5, 0.1, 2.0


def windowed(v, lo, hi):
    g = np.round((v.astype(np.float64) - lo) * 255.0 / (hi - lo))
    g[v < lo] = 0
    g[v > hi] = 255
    return g


def write(name, volume):
    lo, hi = WINDOWS[name]
    volume.astype("<u2").tofile(os.path.join(OUT, name + ".raw"))  # C order of (z, y, x)
    vxyz = np.transpose(volume, (2, 1, 0))  # [x, y, z]
    mip = np.round(vxyz.max(axis=2) / float(volume.max()) * 255.0)
    np.transpose(mip).astype(np.uint8).tofile(os.path.join(OUT, name + "_mip_z.raw"))
    grey = windowed(vxyz, lo, hi).max(axis=2)
    np.transpose(grey).astype(np.uint8).tofile(os.path.join(OUT, name + "_grey_mip_z.raw"))
    nz = vxyz.shape[2]
    samples = windowed(vxyz[:, :, 0:nz - 1:2], lo, hi)
    total = ((samples / 255.0) ** GAMMA * STEP).sum(axis=2)
    xray = np.round(np.minimum(1.0 - np.exp(-total * BRIGHT), 1.0) * 255.0)
    np.transpose(xray).astype(np.uint8).tofile(os.path.join(OUT, name + "_xray_z.raw"))
    print(name, vxyz.shape, int(volume.max()))


def main():
    os.makedirs(OUT, exist_ok=True)
    data = os.path.join(os.path.dirname(nibabel.__file__), "tests", "data", "anatomical.nii")
    anat = np.asarray(nibabel.load(data).dataobj).astype(np.int32)  # [x, y, z]
    write("anatomical", np.transpose(anat + 610, (2, 1, 0)))
    n = 40
    z, y, x = np.mgrid[0:n, 0:n, 0:n].astype(np.float64)
    r = np.sqrt((x - 19.3) ** 2 + (y - 20.1) ** 2 + (z - 19.7) ** 2)
    ball = np.round(2000.0 / (1.0 + np.exp((r - 13.0) * 2.0)))
    write("ball", ball)


main()
