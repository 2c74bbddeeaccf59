#!/bin/sh
# Makes the NIfTI fixtures of tests/data/volume: nibabel's test volume standard.nii.gz
# (its values printed for the tests), a label volume written by nibabel
# (nibabel_labels.nii.gz, read back by the tests), and the files the volume writer made
# (written_u16.nii, written_u8_labels.nii.gz, copied out of a test run), checked here by
# nibabel with its reading saved as written_nibabel.txt. Run by hand from the repository
# root after building volume_tests; needs python3-nibabel, which the tests do not need.
set -eu
out=tests/data/volume
VOLUME_NIFTI_FIXTURE_OUT=$out build/tests/volume/volume_tests --gtest_filter='VolumeNifti.WritesTheGoldenFiles'
# nibabel's own small test volume, and what nibabel reads from it.
cp "$(dpkg -L python3-nibabel | grep '/standard.nii.gz$')" "$out/nibabel_standard.nii.gz"
/usr/bin/python3 - "$out" <<'PY'
import sys
import nibabel as nib
import numpy as np

out = sys.argv[1]
labels = np.zeros((22, 13, 6), dtype=np.uint8)  # nibabel arrays are indexed [x, y, z]
labels[3, 4, 5] = 1
labels[10:12, 0, 0] = 1
labels[21, 12, 5] = 1
img = nib.Nifti1Image(labels, np.diag([0.5, 0.5, 1.0, 1.0]))
img.set_data_dtype(np.uint8)
nib.save(img, f"{out}/nibabel_labels.nii.gz")
with open(f"{out}/written_nibabel.txt", "w") as f:
    for name in ("written_u16.nii", "written_u8_labels.nii.gz"):
        im = nib.load(f"{out}/{name}")
        data = np.asarray(im.dataobj)
        f.write(f"{name} shape {' '.join(map(str, data.shape))} dtype {data.dtype} "
                f"zooms {' '.join('%g' % z for z in im.header.get_zooms())} "
                f"sum {int(data.astype(np.int64).sum())} max {int(data.max())} "
                f"at_1_2_3 {int(data[1, 2, 3])}\n")
        f.write(f"{name} affine {' '.join('%g' % a for a in im.affine[:3].ravel())}\n")
print(open(f"{out}/written_nibabel.txt").read())
im = nib.load(f"{out}/nibabel_standard.nii.gz")
d = np.asarray(im.dataobj)
print("nibabel_standard.nii.gz sum", int(d.astype(np.int64).sum()), "min", int(d.min()),
      "max", int(d.max()), "at 3,4,6", int(d[3, 4, 6]), "at 1,2,3", int(d[1, 2, 3]))
print(im.affine)
PY
