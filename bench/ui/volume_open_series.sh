#!/usr/bin/env bash
# Times building a volume from a 512 x 512 x 400 CT series, uncompressed and as lossless
# JPEG (dcmcjpeg, first-order predictor): ours (build/bench/volume_open_bench) beside
# dcm2niix and pydicom stacking (read every file, sort by position, stack) in the same
# run, each the best of three. Run from the source root after building; needs dcmtk,
# dcm2niix, python3-pydicom and python3-numpy (reference tools, not in CI).
set -euo pipefail
bench=${1:-build/bench/volume_open_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/plain" "$tmp/jpeg" "$tmp/out"
/usr/bin/python3 - "$tmp/plain" <<'PY'
import sys
import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

folder = sys.argv[1]
rng = np.random.default_rng(1)
y, x = np.mgrid[0:512, 0:512]
r = np.hypot(x - 256, y - 256)
series = generate_uid()
for k in range(400):
    head = np.where(r < 200 - 20 * np.sin(k / 40), 1064, 24)
    pixels = (head + 30 * np.sin(x / 17 + k / 9) + rng.normal(0, 12, (512, 512))).astype(np.uint16)
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.InstanceNumber = "CT", k + 1
    ds.PatientName, ds.PatientID = "Bench", "B1"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = "1.2.3", series
    ds.ImagePositionPatient = [0, 0, 0.5 * k]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.PixelSpacing, ds.SliceThickness = [0.4, 0.4], 0.5
    ds.Rows = ds.Columns = 512
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = pixels.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(f"{folder}/s{(k * 7919) % 400:04d}.dcm", write_like_original=False)
PY
for f in "$tmp"/plain/*.dcm; do dcmcjpeg +e1 "$f" "$tmp/jpeg/$(basename "$f")"; done

best() {  # best wall time of three runs of a command, in seconds
  local b=999999
  for _ in 1 2 3; do
    local s e
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    b=$(echo "$b $s $e" | awk '{t = $3 - $2; print (t < $1 ? t : $1)}')
  done
  echo "$b"
}
stack='
import sys, glob, numpy as np, pydicom
files = [pydicom.dcmread(f) for f in glob.glob(sys.argv[1] + "/*.dcm")]
files.sort(key=lambda d: float(d.ImagePositionPatient[2]))
volume = np.stack([d.pixel_array for d in files])
'
for kind in plain jpeg; do
  ours=$(best "$bench" "$tmp/$kind")
  d2n=$(best dcm2niix -z n -o "$tmp/out" -f "%s_$kind" "$tmp/$kind")
  if [ "$kind" = plain ]; then py=$(best /usr/bin/python3 -c "$stack" "$tmp/$kind"); else py=n/a; fi
  "$bench" "$tmp/$kind"
  echo "$kind: ours $ours s, dcm2niix $d2n s, pydicom $py s" \
    "(dcm2niix/ours $(echo "$d2n $ours" | awk '{printf "%.2f", $1 / $2}'))"
done
