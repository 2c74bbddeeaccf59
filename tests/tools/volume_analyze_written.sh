#!/bin/sh
# Copies the NIfTI and Analyze files the writer test makes into tests/data/volume/analyze/
# and saves what nibabel reads from them as written_nibabel.txt. Run by hand from the
# repository root after building volume_tests; needs python3-nibabel, which the tests do not.
set -eu
out=tests/data/volume/analyze
written=$(mktemp -d)
VOLUME_ANALYZE_WRITTEN_OUT=$written build/tests/volume/volume_tests \
  --gtest_filter='AnalyzeFile.WritesWhatItAndNibabelReadBack'
/usr/bin/python3 - "$written" "$out/written_nibabel.txt" <<'PY'
import sys
import nibabel as nib
import numpy as np

folder, target = sys.argv[1], sys.argv[2]
with open(target, "w") as f:
    for name in ("small.nii", "large.nii.gz", "small.hdr"):
        im = nib.load(f"{folder}/{name}")
        data = np.asarray(im.dataobj)
        f.write(f"{name} shape {' '.join(map(str, data.shape))} dtype {data.dtype} "
                f"zooms {' '.join('%g' % z for z in im.header.get_zooms())} "
                f"at_3_2_1 {int(data[3, 2, 1])}\n")
        f.write(f"{name} affine {' '.join('%g' % a for a in im.affine[:3].ravel())}\n")
print(open(target).read())
PY
rm -r "$written"
