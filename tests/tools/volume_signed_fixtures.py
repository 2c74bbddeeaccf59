#!/usr/bin/python3
"""References for signed volumes and damaged gzip data (tests/data/volume).

analyze/ct_phantom_i16.nii (a signed 16-bit CT phantom in Hounsfield units with an oblique
sform) and analyze/ct_phantom_i16.gipl (the same phantom as GIPL, signed short) are read
with nibabel and by the GIPL layout with numpy; analyze/ct_phantom.txt gets, per file, the
voxel count, sum, sum of squares, minimum, maximum and the count of negative values, the
values at the probe voxels, and for the NIfTI file nibabel's affine (millimetres).

gzip: damaged_crc_repaired.nrrd is damaged_crc.nrrd with the CRC-32 of its stream
recomputed; extra_bytes.nii.gz is a NIfTI volume whose gzip stream holds 4096 bytes more
than the voxels need and extra_bytes_bad_crc.nii.gz the same with its CRC-32 damaged.
Python's gzip module refuses every damaged file and reads the others; gzip_checks.txt
gets, per file it reads, the sum of the voxel values.
Run from the repository root with /usr/bin/python3 (python3-nibabel, python3-numpy).
"""
import gzip
import struct
import zlib

import nibabel as nib
import numpy as np

OUT = "tests/data/volume"
PROBES = [(0, 0, 0), (36, 28, 22), (18, 14, 11), (5, 20, 3), (30, 2, 17)]


def summary(name, values):
    v = values.astype(np.int64)
    probes = " ".join(str(int(v[p])) for p in PROBES)
    return (f"{name} {v.size} {v.sum()} {(v * v).sum()} {v.min()} {v.max()} {(v < 0).sum()} "
            f"{probes}")


lines = ["# name count sum sumsq min max negatives, then the values at (x, y, z) "
         + " ".join(f"{x},{y},{z}" for x, y, z in PROBES)]
img = nib.load(f"{OUT}/analyze/ct_phantom_i16.nii")
lines.append(summary("ct_phantom_i16.nii", np.rint(img.get_fdata())))
lines.append("affine " + " ".join("%.9g" % a for a in img.affine[:3].ravel()))
raw = open(f"{OUT}/analyze/ct_phantom_i16.gipl", "rb").read()
dims = struct.unpack(">3H", raw[:6])
assert struct.unpack(">H", raw[8:10])[0] == 15  # signed short
n = dims[0] * dims[1] * dims[2]
gipl = np.frombuffer(raw[256:256 + 2 * n], dtype=">i2").reshape(dims[::-1]).transpose(2, 1, 0)
lines.append(summary("ct_phantom_i16.gipl", gipl))
with open(f"{OUT}/analyze/ct_phantom.txt", "w") as f:
    f.write("\n".join(lines) + "\n")


def refused(data):
    try:
        gzip.decompress(data)
    except (OSError, EOFError, zlib.error):
        return True
    return False


sums = []
# The NRRD of a damaged CRC-32, repaired: the same deflate data with the right trailer.
nrrd = open(f"{OUT}/damaged_crc.nrrd", "rb").read()
end = nrrd.index(b"\n\n") + 2
stream = nrrd[end:]
assert refused(stream)
body = zlib.decompressobj(-15)
data = body.decompress(stream[10:])
trailer = struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF)
repaired = stream[:len(stream) - len(body.unused_data)] + trailer
open(f"{OUT}/damaged_crc_repaired.nrrd", "wb").write(nrrd[:end] + repaired)
sizes = [int(s) for s in nrrd[:end].decode().split("sizes: ")[1].split("\n")[0].split()]
voxels = np.frombuffer(gzip.decompress(repaired)[:2 * np.prod(sizes)], dtype="<u2")
sums.append(f"damaged_crc_repaired.nrrd {voxels.astype(np.int64).sum()}")
assert refused(open(f"{OUT}/damaged_gzip_body.nrrd", "rb").read().split(b"\n\n", 1)[1])
assert refused(open(f"{OUT}/damaged_crc_no_tail.nii.gz", "rb").read())

# A NIfTI volume of 20 x 16 x 12 unsigned 16-bit values with 4096 more bytes after them.
grid = (np.arange(20 * 16 * 12) * 7 % 3001).astype("<u2")
header = nib.Nifti1Header()
header.set_data_shape((20, 16, 12))
header.set_data_dtype(np.uint16)
header["vox_offset"] = 352
plain = header.binaryblock + b"\0" * 4 + grid.tobytes() + bytes(range(256)) * 16
packed = gzip.compress(plain)
open(f"{OUT}/extra_bytes.nii.gz", "wb").write(packed)
sums.append(f"extra_bytes.nii.gz {grid.astype(np.int64).sum()}")
crc = struct.unpack("<I", packed[-8:-4])[0] ^ 0x00010000
damaged = packed[:-8] + struct.pack("<I", crc) + packed[-4:]
assert refused(damaged) and not refused(packed)
open(f"{OUT}/extra_bytes_bad_crc.nii.gz", "wb").write(damaged)
with open(f"{OUT}/gzip_checks.txt", "w") as f:
    f.write("\n".join(sums) + "\n")
