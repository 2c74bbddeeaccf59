#!/usr/bin/env bash
# Times volume loading, the histogram pass, a 3 x 3 x 3 median filter and a region growing
# over half of a 512 x 512 x 400 16-bit volume, ours (build/bench/volume_bench) beside
# nibabel's load and scipy.ndimage's median_filter and label on the same data. Run from the
# source root after building volume_bench. Needs python3-nibabel and python3-scipy (not
# installed by scripts/install-deps.sh).
set -euo pipefail
bench=${1:-build/bench/volume_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
import nibabel as nib
rng = np.random.default_rng(40)
vol = rng.integers(0, 900, size=(512, 512, 400), dtype=np.uint16)  # [x, y, z]
vol[:, :, 200:] += 1000
img = nib.Nifti1Image(vol, np.diag([0.3, 0.3, 0.3, 1.0]))
img.set_data_dtype(np.uint16)
nib.save(img, f"{sys.argv[1]}/ct.nii")
nib.save(img, f"{sys.argv[1]}/ct.nii.gz")
PY
echo "== ours (Google Benchmark) =="
MORVANE_BENCH_NIFTI="$tmp/ct.nii" MORVANE_BENCH_NIFTI_GZ="$tmp/ct.nii.gz" "$bench"
echo "== nibabel and scipy.ndimage =="
/usr/bin/python3 - "$tmp" <<'PY'
import sys, time
import numpy as np
import nibabel as nib
from scipy import ndimage
def timed(label, f, n=1):
    best = min((lambda t0: (f(), time.perf_counter() - t0)[1])(time.perf_counter()) for _ in range(n))
    print(f"{label:32s} {best * 1000:10.0f} ms")
timed("nibabel load .nii", lambda: np.asarray(nib.load(f"{sys.argv[1]}/ct.nii").dataobj).copy(), 3)
timed("nibabel load .nii.gz", lambda: np.asarray(nib.load(f"{sys.argv[1]}/ct.nii.gz").dataobj), 2)
vol = np.asarray(nib.load(f"{sys.argv[1]}/ct.nii").dataobj)
timed("scipy median_filter size 3", lambda: ndimage.median_filter(vol, size=3))
timed("scipy label (threshold, 26-conn)", lambda: ndimage.label((vol >= 1000) & (vol <= 2000), structure=np.ones((3, 3, 3))))
PY
