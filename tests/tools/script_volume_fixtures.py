#!/usr/bin/python3
"""Makes the volumes of the script tests and their expected figures, with numpy and nibabel.

tests/data/script/shuffled_ramp.nii.gz: 10 x 10 x 10 unsigned 16-bit voxels holding each
value 0..999 once, in a shuffled order, with voxel sizes of 1 mm. The display window's
ends that clip 1 % of the voxels are worked out by counting: the upper end is the lowest
value with at least 1 % of the voxels above the minimum at or above it, the lower end the
lowest value with at least 1 % of all voxels at or below it.

tests/data/script/noisy_slices.nii.gz: 24 x 24 x 4 unsigned 16-bit voxels; slices z = 0
and 1 all 1000, slices 2 and 3 1000 plus Gaussian noise of deviation 50 (seed 7).

tests/data/script/volumes.txt: "key value" lines with the clip ends and the mean and
deviation of the noisy slices. Run by hand:
    /usr/bin/python3 tests/tools/script_volume_fixtures.py
"""
import os

import nibabel
import numpy as np

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "script")


def save(array, name):
    image = nibabel.Nifti1Image(array, np.eye(4))
    image.header.set_data_dtype(np.uint16)
    nibabel.save(image, os.path.join(DATA, name))


def main():
    rng = np.random.default_rng(7)
    ramp = rng.permutation(1000).astype(np.uint16).reshape(10, 10, 10)
    save(ramp, "shuffled_ramp.nii.gz")
    values = np.sort(ramp.ravel())
    above_min = np.count_nonzero(values > values[0])
    upper_target = round(0.01 * above_min)
    upper = int(values[::-1][upper_target - 1])
    lower = int(values[round(0.01 * values.size) - 1])

    noisy = np.full((24, 24, 4), 1000.0)
    noisy[:, :, 2:] += rng.normal(0, 50, (24, 24, 2))
    noisy = np.clip(np.rint(noisy), 0, 65535).astype(np.uint16)
    save(noisy, "noisy_slices.nii.gz")
    part = noisy[:, :, 2:].astype(float)
    with open(os.path.join(DATA, "volumes.txt"), "w") as out:
        out.write(f"clipmax {upper}\nclipmin {lower}\n")
        out.write(f"noisymean {part.mean():.6f}\nnoisystd {part.std():.6f}\n")


if __name__ == "__main__":
    main()
