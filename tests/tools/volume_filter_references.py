"""Reference outputs of the volume neighbourhood filters, made with scipy.ndimage.

Run by hand from the repository root with /usr/bin/python3 (python3-numpy, python3-scipy);
writes tests/data/volume/filter_*.raw. The input is a 12 x 10 x 8 volume of 16-bit values
(x fastest). Median and mean are compared on interior voxels, where the box lies wholly
inside the volume (scipy replicates or mirrors the border; the volume skips outside
positions). The Laplacian-of-Gaussian sums skip outside positions, which is correlation
with zero padding, so they are given for every voxel as float32.
"""
import numpy as np
from scipy import ndimage

out = "tests/data/volume"
nx, ny, nz = 12, 10, 8
rng = np.random.default_rng(106)
# [z, y, x]; a smooth ramp plus noise and a bright block, so that medians differ from means.
z, y, x = np.mgrid[0:nz, 0:ny, 0:nx]
vol = (200 * x + 50 * y + 30 * z + rng.integers(0, 400, size=(nz, ny, nx))).astype(np.int64)
vol[3:6, 4:7, 5:9] += 1500
vol = vol.astype(np.uint16)
vol.astype("<u2").tofile(f"{out}/filter_input.raw")

ndimage.median_filter(vol, size=3).astype("<u2").tofile(f"{out}/filter_median_r1.raw")
for r in (1, 2):
    mean = ndimage.uniform_filter(vol.astype(np.float64), size=2 * r + 1)
    np.rint(mean).astype("<u2").tofile(f"{out}/filter_mean_r{r}.raw")

# The kernel: s = 0.04 in place of sigma squared, made zero-sum by subtracting its mean.
s = np.float32(0.04)
k = np.arange(-1, 2)
kz, ky, kx = np.meshgrid(k, k, k, indexing="ij")
t = ((kx * kx + ky * ky + kz * kz) / (2 * s)).astype(np.float32)
kernel = (-(1 / (np.pi * s * s)) * (1 - t) * np.exp(-t)).astype(np.float32)
kernel = kernel - kernel.mean(dtype=np.float32)
print("kernel centre, face, edge:", kernel[1, 1, 1], kernel[1, 1, 0], kernel[1, 0, 0])
sums = ndimage.correlate(vol.astype(np.float64), kernel.astype(np.float64), mode="constant", cval=0)
sums.astype("<f4").tofile(f"{out}/filter_log_r1_sums.raw")
