#!/usr/bin/env bash
# Times volume loading, the histogram pass, a 3 x 3 x 3 median filter and a region growing
# over half of a 512 x 512 x 400 16-bit volume, ours (build/bench/volume_bench) beside
# nibabel's load and scipy.ndimage's median_filter and label on the same data. The first
# load of a process, as a user opening a file meets it, is timed in processes of their own,
# ours and nibabel's in turns on the same core, for unsigned and for signed samples.
# Run from the source root after building volume_bench. Needs python3-nibabel and
# python3-scipy (not installed by scripts/install-deps.sh). Optional: ROUNDS (7), CORE (0).
set -euo pipefail
bench=${1:-build/bench/volume_bench}
rounds=${ROUNDS:-7}
core=${CORE:-0}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
import nibabel as nib
rng = np.random.default_rng(40)
vol = rng.integers(0, 900, size=(512, 512, 400), dtype=np.uint16)  # [x, y, z]
vol[:, :, 200:] += 1000
for name, data, dtype in (("ct", vol, np.uint16), ("ct_signed", (vol.astype(np.int32) - 1024).astype(np.int16), np.int16)):
    img = nib.Nifti1Image(data, np.diag([0.3, 0.3, 0.3, 1.0]))
    img.set_data_dtype(dtype)
    nib.save(img, f"{sys.argv[1]}/{name}.nii")
nib.save(nib.load(f"{sys.argv[1]}/ct.nii"), f"{sys.argv[1]}/ct.nii.gz")
PY
export MORVANE_BENCH_NIFTI="$tmp/ct.nii" MORVANE_BENCH_NIFTI_GZ="$tmp/ct.nii.gz" MORVANE_BENCH_NIFTI_SIGNED="$tmp/ct_signed.nii"
echo "== load: $(cat /proc/loadavg)"
echo "== first load of a process, $rounds rounds on core $core (ms): ours, then nibabel =="
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
for kind in unsigned signed; do
  file=$tmp/ct.nii
  [ "$kind" = signed ] && file=$tmp/ct_signed.nii
  ours="" theirs=""
  for _ in $(seq "$rounds"); do
    ours+="$(taskset -c "$core" "$bench" --benchmark_filter="first_$kind" 2>/dev/null | awk '/BM_/ {print $2}') "
    theirs+="$(taskset -c "$core" /usr/bin/python3 -c "
import sys, time
import numpy as np
import nibabel as nib
t0 = time.perf_counter()
np.asarray(nib.load(sys.argv[1], mmap=False).dataobj)
print(round((time.perf_counter() - t0) * 1000))" "$file") "
  done
  m_ours=$(echo "$ours" | median) m_theirs=$(echo "$theirs" | median)
  echo "$kind: ours $ours(median $m_ours), nibabel $theirs(median $m_theirs), ratio $(awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN {printf "%.2f", a / b}')"
done
echo "== ours (Google Benchmark) =="
"$bench" --benchmark_filter=-first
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
