#!/usr/bin/env bash
# Times decoding a 512 x 512 x 200 CT series, lossless JPEG (first-order predictor) and
# uncompressed: ours (build/bench/dicom_series_bench) against dcmtk's dcmdjpeg and GDCM's
# gdcmconv --raw on the same files, in the same run. The reference tools start one
# process per file, so their figures include 200 program start-ups; the loop of
# "dcmconv +te" (an uncompressed copy) shows that cost. Run from the source root after
# building; needs dcmtk, libgdcm-tools and python3-pydicom (reference tools, not in CI).
set -euo pipefail
bench=${1:-build/bench/dicom_series_bench}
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
for k in range(200):
    head = np.where(r < 200 - 20 * np.sin(k / 40), 40, -1000)
    bone = np.where((r > 180 - 20 * np.sin(k / 40)) & (r < 200 - 20 * np.sin(k / 40)), 1200, 0)
    pixels = (head + bone + 30 * np.sin(x / 17 + k / 9) + rng.normal(0, 12, (512, 512))).astype(np.int16)
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.InstanceNumber = "CT", k + 1
    ds.Rows = ds.Columns = 512
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 1
    ds.RescaleIntercept, ds.RescaleSlope = "-1024", "1"
    ds.PixelData = pixels.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as("%s/CT%03d.dcm" % (folder, k), write_like_original=False)
PY
for f in "$tmp"/plain/*.dcm; do dcmcjpeg +e1 "$f" "$tmp/jpeg/$(basename "$f")"; done
echo "series: $(du -sh "$tmp/plain" | cut -f1) uncompressed, $(du -sh "$tmp/jpeg" | cut -f1) lossless JPEG"

echo "== ours (Google Benchmark, 200 slices per iteration) =="
MORVANE_BENCH_DICOM_JPEG="$tmp/jpeg" MORVANE_BENCH_DICOM_PLAIN="$tmp/plain" "$bench" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
clock() { local start end; start=$(date +%s.%N); "$@"; end=$(date +%s.%N); echo "$end - $start" | bc; }
loop() { local tool=$1 dir=$2; shift 2; for f in "$dir"/*.dcm; do "$tool" "$@" "$f" "$tmp/out/x.dcm"; done; }
for run in 1 2 3; do
  echo "run $run: dcmdjpeg $(clock loop dcmdjpeg "$tmp/jpeg") s," \
    "gdcmconv --raw (JPEG) $(clock loop gdcmconv "$tmp/jpeg" --raw) s," \
    "gdcmconv --raw (uncompressed) $(clock loop gdcmconv "$tmp/plain" --raw) s," \
    "dcmconv +te (uncompressed) $(clock loop dcmconv "$tmp/plain" +te) s"
done
