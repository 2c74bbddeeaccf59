#!/bin/sh
# Fuzzes the image file readers with libFuzzer (clang), address and undefined-behaviour
# checks. The first byte of an input picks the reader (0 DICOM, 1 DICOMDIR, 2 lossless
# JPEG, 3 TIFF, 4 VIFF, 5 NNT, 6 CR2, modulo 7).
# Usage: tests/tools/image_formats_fuzz.sh [seconds]   (from the repository root)
# Inputs that fail are written to /tmp/image-formats-fuzz/; keep them in
# tests/data/image/formats/fuzz/ and add them to the readers' tests.
set -e
out=/tmp/image-formats-fuzz
mkdir -p "$out/corpus"
seed() { { printf "\\$(printf %03o "$1")"; cat "$2"; } > "$out/corpus/$(basename "$2").$1"; }
for f in tests/data/image/formats/dicom/*.dcm; do seed 0 "$f"; done
seed 1 tests/data/image/formats/dicom/DICOMDIR
for f in tests/data/image/formats/tiff/*.tif; do seed 3 "$f"; done
seed 4 tests/data/image/formats/viff/rgb8.viff
seed 6 tests/data/image/formats/cr2/flat.cr2
for f in tests/data/image/formats/fuzz/*; do [ -f "$f" ] && cp "$f" "$out/corpus/"; done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc -Itests/image/formats \
  tests/tools/image_formats_fuzz.cpp \
  src/image/formats/cr2_image.cpp src/image/formats/cr2_raw_decode.cpp \
  src/image/formats/cr2_demosaic.cpp src/image/formats/dicom_dir.cpp src/image/formats/dicom_elements.cpp \
  src/image/formats/dicom_image.cpp src/image/formats/dicom_pixel_data.cpp \
  src/image/formats/lossless_jpeg.cpp src/image/formats/nnt_image.cpp \
  src/image/formats/tiff_bytes.cpp src/image/formats/tiff_image.cpp src/image/formats/viff_image.cpp \
  src/framework/files/streams.cpp src/framework/files/file_io.cpp \
  src/framework/text/ansi_codepage.cpp src/framework/text/date_time.cpp \
  -o "$out/image_formats_fuzz"
cd "$out"
./image_formats_fuzz -max_total_time="${1:-120}" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" corpus
