#!/usr/bin/python3
"""Makes the DICOM series of tests/data/ui/volume_open/ from nibabel volumes.

series/: two series of one study, written slice by slice with pydicom from nibabel images
whose affines put the voxel axes in mixed directions (x to the patient's left, non-square
pixels), the files named against the slice order. Beside them
canonical_<series>.nii.gz: the same volumes as nibabel turns them to RAS
(nib.as_closest_canonical), the orientation the built volume must have.
dcm2niix_axial.nii.gz: what dcm2niix makes of the axial series, turned to RAS by nibabel.
plastimatch/: a series plastimatch ("plastimatch convert --output-dicom") writes from
plastimatch_source.nii.gz, signed with a rescale intercept, renamed slice<n>.dcm in its
order. numbered/: 8-bit grey PNG files written by PIL, CT001.png, CT002.png, CT010.png
(slices 0, 1, 2 of numbered.npy's array, z, y, x) and CT01.png, which a pattern CT[3].png
leaves out. disc/: the same files under DICOM file IDs (IMAGES/A001 ...) with the DICOMDIR dcmtk's
dcmmkdir writes for them.
Run from the repository root with /usr/bin/python3 (python3-nibabel, python3-pydicom,
dcmtk). disc/IMAGESONLY is that DICOMDIR with its records relinked so that only the IMAGE
records are reachable, one chain at the root (the layout, and so every offset, kept).
"""
import os
import shutil
import subprocess

import nibabel as nib
import pydicom
from PIL import Image
import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

OUT = "tests/data/ui/volume_open"
SERIES = f"{OUT}/series"
shutil.rmtree(SERIES, ignore_errors=True)
os.makedirs(SERIES)
study = "1.2.826.0.1.3680043.8.498.1"


def write_series(name, number, data, affine, prefix):
    img = nib.Nifti1Image(data, affine)
    nib.save(nib.as_closest_canonical(img), f"{OUT}/canonical_{name}.nii.gz")
    lps = np.diag([-1, -1, 1, 1]) @ affine
    series_uid = f"{study}.{number}"
    nk = data.shape[2]
    for k in range(nk):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        # Files are named against the slice order so that sorting is needed.
        ds = FileDataset(f"{SERIES}/{prefix}{nk - k:03d}.dcm", {}, file_meta=meta,
                         preamble=b"\0" * 128)
        ds.is_little_endian = True
        ds.is_implicit_VR = False
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.PatientName = "Phantom^Volume"
        ds.PatientID = "VO-1"
        ds.StudyInstanceUID = study
        ds.StudyDescription = "Open test"
        ds.SeriesInstanceUID = series_uid
        ds.SeriesDescription = name
        ds.SeriesNumber = number
        ds.InstanceNumber = k + 1
        ds.Modality = "CT"
        ds.ImagePositionPatient = [float(v) for v in (lps @ [0, 0, k, 1])[:3]]
        col_dir = lps[:3, 0] / np.linalg.norm(lps[:3, 0])  # along a row: voxel axis i
        row_dir = lps[:3, 1] / np.linalg.norm(lps[:3, 1])  # down a column: voxel axis j
        ds.ImageOrientationPatient = [float(v) for v in np.concatenate([col_dir, row_dir])]
        zooms = np.linalg.norm(affine[:3, :3], axis=0)
        ds.PixelSpacing = [float(zooms[1]), float(zooms[0])]  # row spacing, column spacing
        ds.SliceThickness = float(zooms[2])
        ds.Rows, ds.Columns = data.shape[1], data.shape[0]
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.BitsAllocated = 16
        ds.BitsStored = 16
        ds.HighBit = 15
        ds.PixelRepresentation = 0
        ds.WindowCenter = 500
        ds.WindowWidth = 1000
        ds.PixelData = np.ascontiguousarray(data[:, :, k].T.astype("<u2")).tobytes()
        ds.save_as(ds.filename, write_like_original=False)


rng = np.random.default_rng(41)
# x runs to the patient's left, pixels 0.5 x 0.8 mm, slices 2 mm apart upwards.
first = rng.integers(0, 4000, size=(6, 5, 4)).astype(np.uint16)
write_series("axial", 1, first,
             np.array([[-0.5, 0, 0, 10], [0, 0.8, 0, -20], [0, 0, 2.0, 30], [0, 0, 0, 1]]), "a")
# Slices stored from the top down.
second = rng.integers(0, 4000, size=(4, 3, 5)).astype(np.uint16)
write_series("downward", 2, second,
             np.array([[0.7, 0, 0, 0], [0, -0.7, 0, 0], [0, 0, -1.5, 40], [0, 0, 0, 1]]), "b")

DISC = f"{OUT}/disc"
shutil.rmtree(DISC, ignore_errors=True)
os.makedirs(f"{DISC}/IMAGES")
for name in sorted(os.listdir(SERIES)):
    shutil.copy(f"{SERIES}/{name}", f"{DISC}/IMAGES/{name[:-4].upper()}")
subprocess.run(["dcmmkdir", "--recurse", "--invent", "+D", "DICOMDIR", "IMAGES"], cwd=DISC,
               check=True)

work = f"{OUT}/work"
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
subprocess.run(["dcm2niix", "-z", "n", "-f", "%s", "-o", work, SERIES], check=True,
               stdout=subprocess.DEVNULL)
made = nib.as_closest_canonical(nib.load(f"{work}/1.nii"))
made = nib.Nifti1Image(np.asarray(made.dataobj).astype(np.uint16), made.affine)
nib.save(made, f"{OUT}/dcm2niix_axial.nii.gz")
assert (np.asarray(made.dataobj) == np.asarray(nib.load(f"{OUT}/canonical_axial.nii.gz").dataobj)).all()

source = rng.integers(0, 3000, size=(7, 6, 5)).astype(np.int16)
nib.save(nib.Nifti1Image(source, np.diag([0.6, 0.7, 1.5, 1])), f"{OUT}/plastimatch_source.nii.gz")
PLASTIMATCH = f"{OUT}/plastimatch"
shutil.rmtree(PLASTIMATCH, ignore_errors=True)
subprocess.run(["plastimatch", "convert", "--input", f"{OUT}/plastimatch_source.nii.gz",
                "--output-dicom", work + "/pl"], check=True, stdout=subprocess.DEVNULL)
os.makedirs(PLASTIMATCH)
for n, name in enumerate(sorted(f for f in os.listdir(work + "/pl") if f.startswith("image"))):
    shutil.copy(f"{work}/pl/{name}", f"{PLASTIMATCH}/slice{n}.dcm")
shutil.rmtree(work)

NUMBERED = f"{OUT}/numbered"
shutil.rmtree(NUMBERED, ignore_errors=True)
os.makedirs(NUMBERED)
stack = rng.integers(0, 256, size=(3, 4, 5)).astype(np.uint8)  # slices, rows, columns
for name, k in (("CT001.png", 0), ("CT002.png", 1), ("CT010.png", 2)):
    Image.fromarray(stack[k], mode="L").save(f"{NUMBERED}/{name}")
Image.fromarray(stack[0] // 2, mode="L").save(f"{NUMBERED}/CT01.png")
with open(f"{OUT}/numbered.txt", "w") as f:
    f.write(" ".join(map(str, stack.ravel())) + "\n")

# Only IMAGE records at the root: relink in place, every record keeping its offset.
ds = pydicom.dcmread(f"{DISC}/DICOMDIR")
records = ds.DirectoryRecordSequence
images = [r for r in records if r.DirectoryRecordType == "IMAGE"]
for r in records:
    r.OffsetOfReferencedLowerLevelDirectoryEntity = 0
    r.OffsetOfTheNextDirectoryRecord = 0
for a, b in zip(images, images[1:]):
    a.OffsetOfTheNextDirectoryRecord = b.seq_item_tell
ds.OffsetOfTheFirstDirectoryRecordOfTheRootDirectoryEntity = images[0].seq_item_tell
ds.save_as(f"{DISC}/IMAGESONLY", write_like_original=True)
check = pydicom.dcmread(f"{DISC}/IMAGESONLY")
assert [r.seq_item_tell for r in check.DirectoryRecordSequence] == [r.seq_item_tell for r in records]
