#!/usr/bin/python3
"""The expected pictures of an image stack: nibabel's test volume standard.nii.gz
(tests/data/volume/nibabel_standard.nii.gz, 4 x 5 x 7 bytes) windowed 40..200 with numpy
the way the display window maps values (0 below, 255 above, else the rounded
(v - 40) * float32(255 / 160)), written as the z slices one after the other, rows y,
columns x: tests/data/volume/image_stack_window_40_200.raw."""
import pathlib

import nibabel as nib
import numpy as np

data = pathlib.Path(__file__).resolve().parents[1] / "data" / "volume"
volume = np.asarray(nib.load(data / "nibabel_standard.nii.gz").dataobj).astype(np.int64)
lo, hi = 40, 200
factor = np.float64(np.float32(255.0) / np.float32(hi - lo))
grey = np.rint((volume - lo).astype(np.float64) * factor)
grey = np.where(volume < lo, 0, np.where(volume > hi, 255, np.minimum(grey, 255)))
slices = np.transpose(grey.astype(np.uint8), (2, 1, 0))  # z, y, x
(data / "image_stack_window_40_200.raw").write_bytes(slices.tobytes())
