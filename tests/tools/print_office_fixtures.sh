#!/bin/sh
# Makes the fixtures of the Send To documents (tests/print/office_documents_test.cpp): the
# test writes its workbook, document and presentation into tests/data/print/office, then
# openpyxl, python-docx and LibreOffice (its ODF shapes, and pdftotext of its PDF) read them back.
# Needs python3-openpyxl, python3-docx, libreoffice-writer-nogui,
# libreoffice-impress-nogui and poppler-utils; run from the repository after building
# print_tests.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
data="$here/tests/data/print/office"
mkdir -p "$data"
# Two pixels, red and blue, as the picture of the presentation.
/usr/bin/python3 - "$data/two_pixels.png" <<'PY'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
rows = b"\x00\xff\x00\x00\x00\x00\xff"
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 1, 8, 2, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
MORVANE_OFFICE_FIXTURE_DIR="$data" "$here/build/tests/print/print_tests" \
  --gtest_filter='OfficeDocuments.*' > /dev/null || true
read="$here/tests/tools/print_office_read.py"
/usr/bin/python3 "$read" xlsx "$data/measurements.xlsx" > "$data/measurements.xlsx.txt"
rm "$data/measurements.xlsx"
/usr/bin/python3 "$read" docx "$data/measurements.docx" > "$data/measurements.docx.txt"
/usr/bin/python3 "$read" pptx "$data/drawing.pptx" > "$data/drawing.pptx.txt"
out=$(mktemp -d)
for doc in measurements.docx drawing.pptx; do
  soffice --headless --convert-to pdf --outdir "$out" "$data/$doc" > /dev/null 2>&1
  pdftotext -layout "$out/${doc%.*}.pdf" "$data/$doc.pdf.txt"
done
rm -r "$out"
