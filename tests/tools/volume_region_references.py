"""Reference regions for volume region growing, made with scipy.ndimage.label.

Run by hand from the repository root with /usr/bin/python3 (python3-numpy, python3-scipy);
writes tests/data/volume/region_input.raw (16 x 14 x 10 voxels, 16-bit, x fastest) and one
byte per voxel for the component holding the seed of the voxels within [minT, maxT]:
region_3d.raw with 26-connectivity, region_xy.raw with 8-connectivity in the seed's z slice.
region_3d_dilated.raw and region_3d_eroded.raw hold that region dilated and eroded by
binary_dilation and binary_erosion with the six-neighbour cross. Seed, thresholds and the
component sizes are printed for the test.
"""
import numpy as np
from scipy import ndimage

out = "tests/data/volume"
nx, ny, nz = 16, 14, 10
rng = np.random.default_rng(115)
vol = ndimage.gaussian_filter(rng.normal(1000, 300, size=(nz, ny, nx)), 1.2)
vol = np.clip(np.rint(vol), 0, 65535).astype(np.uint16)
vol.astype("<u2").tofile(f"{out}/region_input.raw")
minT, maxT = 990, 1100
inside = (vol >= minT) & (vol <= maxT)
labels3d, _ = ndimage.label(inside, structure=np.ones((3, 3, 3)))
sizes = np.bincount(labels3d.ravel())
sizes[0] = 0
big = sizes.argmax()
zs, ys, xs = np.nonzero(labels3d == big)
seed = (int(xs[len(xs) // 2]), int(ys[len(ys) // 2]), int(zs[len(zs) // 2]))
region = (labels3d == labels3d[seed[2], seed[1], seed[0]]).astype(np.uint8)
region.tofile(f"{out}/region_3d.raw")
slice_labels, _ = ndimage.label(inside[seed[2]], structure=np.ones((3, 3)))
xy = np.zeros_like(region)
xy[seed[2]] = slice_labels == slice_labels[seed[1], seed[0]]
xy.tofile(f"{out}/region_xy.raw")
# Dilation and erosion of the 3D region by the centre and its six face neighbours; the
# outside counts as unselected (scipy's border_value 0).
cross = ndimage.generate_binary_structure(3, 1)
ndimage.binary_dilation(region, structure=cross).astype(np.uint8).tofile(f"{out}/region_3d_dilated.raw")
ndimage.binary_erosion(region, structure=cross).astype(np.uint8).tofile(f"{out}/region_3d_eroded.raw")
print("seed", seed, "thresholds", minT, maxT, "3d", int(region.sum()), "xy", int(xy.sum()))
