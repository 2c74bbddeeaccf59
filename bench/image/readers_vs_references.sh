#!/usr/bin/env bash
# Times the image file readers beside the reference tools on the same files, in one run,
# and prints each form's ratio (our time / the reference's; below 1 is faster):
#   - lossless JPEG CT slices of 512, 1024 and 2048 pixels square (dcmcjpeg +e1), and a
#     200-slice 512 x 512 uncompressed CT series: ours (build/bench/image_readers_bench)
#     against dcmtk and GDCM decoding in one process (reference_dicom_decoders.cpp, built
#     here) and pydicom;
#   - a 16-bit 8000 x 6000 grey TIFF against tifffile and ImageMagick;
#   - a 16-bit 4000 x 3000 PGM against PIL and netpbm.
# Every side reads its files from disk each time. ImageMagick and netpbm run as one
# process per file, so their figures include a program start-up (a few milliseconds).
# Run from the source root after building image_readers_bench; needs dcmtk,
# libdcmtk-dev, libgdcm-dev, python3-gdcm, python3-pydicom, python3-tifffile,
# python3-pil, imagemagick and netpbm (reference tools, not in CI).
set -euo pipefail
bench=${1:-build/bench/image_readers_bench}
here=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
repeats=5

g++ -O2 -std=c++17 "$here/reference_dicom_decoders.cpp" -I/usr/include/gdcm-3.0 -o "$tmp/reference" \
  -ldcmjpeg -ldcmimgle -ldcmdata -loflog -lofstd -lgdcmMSFF -lgdcmDSED -lgdcmCommon

mkdir -p "$tmp/series" "$tmp/jpeg"
/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
import tifffile
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

tmp = sys.argv[1]
rng = np.random.default_rng(1)


def ct(size, k=0):
    y, x = np.mgrid[0:size, 0:size] * (512 / size)
    r = np.hypot(x - 256, y - 256)
    head = np.where(r < 200 - 20 * np.sin(k / 40), 40, -1000)
    bone = np.where((r > 180 - 20 * np.sin(k / 40)) & (r < 200 - 20 * np.sin(k / 40)), 1200, 0)
    noise = rng.normal(0, 12, (size, size))
    return (head + bone + 30 * np.sin(x / 17 + k / 9) + noise).astype(np.int16)


def save(pixels, path, k=0):
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.InstanceNumber = "CT", k + 1
    ds.Rows, ds.Columns = pixels.shape
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 1
    ds.RescaleIntercept, ds.RescaleSlope = "-1024", "1"
    ds.PixelData = pixels.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


for k in range(200):
    save(ct(512, k), "%s/series/CT%03d.dcm" % (tmp, k), k)
for size in (512, 1024, 2048):
    save(ct(size), "%s/plain%d.dcm" % (tmp, size))
y, x = np.mgrid[0:6000, 0:8000]
grey = (20000 + 15000 * np.sin(x / 700) * np.cos(y / 500) + rng.normal(0, 300, x.shape))
tifffile.imwrite(tmp + "/grey16.tif", grey.astype(np.uint16))
y, x = np.mgrid[0:3000, 0:4000]
pgm = (30000 + 20000 * np.sin(x / 300) * np.cos(y / 200)).astype(">u2")
with open(tmp + "/grey16.pgm", "wb") as f:
    f.write(b"P5\n4000 3000\n65535\n" + pgm.tobytes())
PY
for size in 512 1024 2048; do dcmcjpeg +e1 "$tmp/plain$size.dcm" "$tmp/jpeg/ct$size.dcm"; done

jpegs="$tmp/jpeg/ct512.dcm:$tmp/jpeg/ct1024.dcm:$tmp/jpeg/ct2048.dcm"
MORVANE_BENCH_DICOM="$jpegs:$tmp/series" MORVANE_BENCH_TIFF="$tmp/grey16.tif" \
  MORVANE_BENCH_PGM="$tmp/grey16.pgm" "$bench" --benchmark_repetitions=$repeats \
  --benchmark_report_aggregates_only=true --benchmark_out="$tmp/ours.json" \
  --benchmark_out_format=json >/dev/null

python_median() {  # python_median SETUP STATEMENT: median milliseconds of the statement
  /usr/bin/python3 - "$1" "$2" "$repeats" <<'PY'
import sys, timeit
setup, statement, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = sorted(timeit.repeat(statement, setup, number=1, repeat=repeats))
print("%.3f" % (1000 * times[len(times) // 2]))
PY
}
process_median() {  # process_median COMMAND...: median wall milliseconds of the command
  local times=()
  for _ in $(seq $repeats); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$((repeats / 2 + 1))p" | awk '{printf "%.3f\n", $1 / 1000}'
}
ours() {  # ours NAME: our median milliseconds
  /usr/bin/python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2] + "/real_time_median":
        print("%.3f" % b["real_time"])' "$tmp/ours.json" "$1"
}
row() {  # row FORM OURS REFERENCE TIME
  printf '%-36s %10s ms %-22s %10s ms %6s\n' "$1" "$2" "$3" "$4" "$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.3f", a / b }')"
}

pydicom_setup='import pydicom, glob'
printf '%-36s %13s %-22s %13s %6s\n' form ours reference time ratio
for size in 512 1024 2048; do
  file="$tmp/jpeg/ct$size.dcm"
  name="lossless JPEG $size x $size"
  mine=$(ours "dicom/ct$size.dcm")
  row "$name" "$mine" dcmtk "$("$tmp/reference" dcmtk $repeats "$file")"
  row "$name" "$mine" GDCM "$("$tmp/reference" gdcm $repeats "$file")"
  row "$name" "$mine" "pydicom (GDCM)" \
    "$(python_median "$pydicom_setup" "pydicom.dcmread('$file').pixel_array")"
done
series=("$tmp"/series/*.dcm)
mine=$(ours dicom/series)
row "200 x 512 x 512 uncompressed series" "$mine" dcmtk "$("$tmp/reference" dcmtk $repeats "${series[@]}")"
row "200 x 512 x 512 uncompressed series" "$mine" GDCM "$("$tmp/reference" gdcm $repeats "${series[@]}")"
row "200 x 512 x 512 uncompressed series" "$mine" pydicom \
  "$(python_median "$pydicom_setup" "[pydicom.dcmread(f).pixel_array for f in sorted(glob.glob('$tmp/series/*.dcm'))]")"
mine=$(ours tiff/grey16.tif)
row "TIFF 8000 x 6000 16-bit grey" "$mine" tifffile \
  "$(python_median 'import tifffile' "tifffile.imread('$tmp/grey16.tif')")"
row "TIFF 8000 x 6000 16-bit grey" "$mine" "ImageMagick convert" \
  "$(process_median convert "$tmp/grey16.tif" -depth 16 gray:-)"
mine=$(ours pgm/grey16.pgm)
row "PGM 4000 x 3000 16-bit" "$mine" PIL \
  "$(python_median 'from PIL import Image' "Image.open('$tmp/grey16.pgm').load()")"
row "PGM 4000 x 3000 16-bit" "$mine" "netpbm pamtopnm" "$(process_median pamtopnm "$tmp/grey16.pgm")"
