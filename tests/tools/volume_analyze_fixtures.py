#!/usr/bin/python3
"""Makes the Analyze, NIfTI and GIPL reader fixtures of tests/data/volume/analyze/.

NIfTI and Analyze files are written by nibabel (oblique qform only, sform only with
gzip, a mirrored qform with qfac -1, signed 16-bit with slope and intercept, big-endian
unsigned 16-bit, Analyze signed 16-bit in both byte orders, marked "r"
after nibabel wrote them); expected.txt holds, per file,
nibabel's voxel-to-world affine (millimetres) and get_fdata() rounded to integers, x
fastest. GIPL files are built here by the format's layout, and plastimatch.gipl is what
"plastimatch convert" writes from plastimatch_source.nii.gz (nibabel, signed 16-bit).
Run from the repository root with /usr/bin/python3 (python3-nibabel, python3-numpy).
"""
import os
import struct
import subprocess

import nibabel as nib
import numpy as np

OUT = "tests/data/volume/analyze"
os.makedirs(OUT, exist_ok=True)
SHAPE = (5, 4, 3)  # x, y, z
grid = np.arange(np.prod(SHAPE)).reshape(SHAPE[::-1]).transpose(2, 1, 0)  # x fastest


def rotation(axis, degrees):
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    t = np.radians(degrees)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(t) * k + (1 - np.cos(t)) * k @ k


def affine(rot, zooms, offset):
    a = np.eye(4)
    a[:3, :3] = rot @ np.diag(zooms)
    a[:3, 3] = offset
    return a


lines = []


def record(name):
    img = nib.load(f"{OUT}/{name}")
    values = np.rint(img.get_fdata()).astype(np.int64)
    lines.append(f"{name} {' '.join(map(str, values.shape))}")
    lines.append("affine " + " ".join("%.9g" % v for v in img.affine[:3].ravel()))
    lines.append("values " + " ".join(map(str, values.transpose(2, 1, 0).ravel())))


oblique = affine(rotation([1, 2, 3], 30), [0.5, 0.8, 2.0], [-12.5, 30.25, 7.0])
img = nib.Nifti1Image((grid * 37 + 100).astype(np.uint16), None)
img.set_qform(oblique, code=1)
img.set_sform(None, code=0)
nib.save(img, f"{OUT}/qform_oblique.nii")

sheared = np.array([[0.9, 0.1, 0.0, 5.0], [0.0, 1.1, 0.2, -6.0], [0.3, 0.0, 1.5, 2.5],
                    [0, 0, 0, 1]])
img = nib.Nifti1Image((grid * 4).astype(np.uint8), None)
img.set_sform(sheared, code=2)
img.set_qform(oblique, code=1)  # the sform wins
nib.save(img, f"{OUT}/sform.nii.gz")

mirrored = affine(rotation([0, 1, 1], 20) @ np.diag([1, 1, -1]), [1.0, 1.25, 3.0], [1, 2, 3])
img = nib.Nifti1Image((grid * 11 + 7).astype(np.uint16), None)
img.set_qform(mirrored, code=1)
img.set_sform(None, code=0)
nib.save(img, f"{OUT}/qfac_negative.nii")
assert nib.load(f"{OUT}/qfac_negative.nii").header["pixdim"][0] == -1

signed = (grid * 50 - 1500).astype(np.int16)  # -1500 .. 1450, scaled to 100 .. 6000
img = nib.Nifti1Image(signed, np.diag([0.4, 0.4, 0.4, 1]))
img.set_data_dtype(np.int16)
nib.save(img, f"{OUT}/signed_scaled.nii")
# nibabel chooses its own scaling when it saves; slope 2 and intercept 3100 go in after.
with open(f"{OUT}/signed_scaled.nii", "r+b") as f:
    f.seek(112)
    f.write(struct.pack("<2f", 2.0, 3100.0))
check = nib.load(f"{OUT}/signed_scaled.nii")
assert check.dataobj.get_unscaled().min() < 0 and check.dataobj.slope == 2

hdr = nib.Nifti1Header(endianness=">")
img = nib.Nifti1Image((grid * 1000 + 3).astype(np.uint16), np.diag([2, 3, 4, 1]), header=hdr)
img.set_data_dtype(np.uint16)
nib.save(img, f"{OUT}/big_endian_u16.nii")
assert open(f"{OUT}/big_endian_u16.nii", "rb").read(4) == struct.pack(">i", 348)

for name, order in (("analyze_i16.hdr", "<"), ("analyze_i16_be.hdr", ">")):
    hdr = nib.AnalyzeHeader(endianness=order)
    img = nib.AnalyzeImage((grid * 9 + 2).astype(np.int16), np.diag([0.7, 0.9, 1.8, 1]),
                           header=hdr)
    img.set_data_dtype(np.int16)
    nib.save(img, f"{OUT}/{name}")
    # nibabel leaves "regular" blank; the reader takes only headers marked "r".
    with open(f"{OUT}/{name}", "r+b") as f:
        f.seek(38)
        f.write(b"r")

for name in ("qform_oblique.nii", "sform.nii.gz", "qfac_negative.nii", "signed_scaled.nii",
             "big_endian_u16.nii", "analyze_i16.hdr", "analyze_i16_be.hdr"):
    record(name)


def gipl(name, image_type, data, sizes, magic):
    header = struct.pack(">4H", SHAPE[0], SHAPE[1], SHAPE[2], 1)
    header += struct.pack(">H", image_type) + struct.pack(">4f", *sizes, 1.0)
    header += b"\0" * (252 - len(header)) + struct.pack(">I", magic)
    assert len(header) == 256
    with open(f"{OUT}/{name}", "wb") as f:
        f.write(header + data.transpose(2, 1, 0).astype(data.dtype.newbyteorder(">")).tobytes())


gipl("u16.gipl", 16, (grid * 500 + 258).astype(np.uint16), (0.5, 0.6, 1.5), 719555000)
gipl("i16.gipl", 15, (grid * 10 - 100).astype(np.int16), (1, 1, 1), 4026526128)
gipl("u8.gipl", 8, (grid * 3).astype(np.uint8), (2, 2, 2), 719555000)
gipl("float.gipl", 64, grid.astype(np.float32), (1, 1, 1), 719555000)

with open(f"{OUT}/expected.txt", "w") as f:
    f.write("\n".join(lines) + "\n")

rng = np.random.default_rng(3)
nib.save(nib.Nifti1Image(rng.integers(0, 3000, size=(7, 6, 5)).astype(np.int16),
                         np.diag([0.6, 0.7, 1.5, 1])), f"{OUT}/plastimatch_source.nii.gz")
subprocess.run(["plastimatch", "convert", "--input", f"{OUT}/plastimatch_source.nii.gz",
                "--output-img", f"{OUT}/plastimatch.gipl"], check=True, stdout=subprocess.DEVNULL)
