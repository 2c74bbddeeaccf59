#!/bin/sh
# Makes the NRRD, VOL and RAW/DAT fixtures of tests/data/volume and their reference
# values. Run by hand from the repository root; needs teem-apps (teem-unu) and
# python3-numpy, which the tests themselves do not need.
set -eu
out=tests/data/volume
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 tests/tools/volume_nrrd_fixtures.py "$tmp" "$out"
unu=teem-unu
# The sample grid: 22 x 13 x 6 voxels, crossing a brick edge along x.
size="22 13 6"
$unu make -i "$tmp/u8.bin" -t uchar -s $size -sp 0.5 0.5 1 -o "$tmp/u8.nrrd"
$unu make -i "$tmp/u16.bin" -t ushort -s $size -en little -sp 0.5 0.5 2 -o "$tmp/u16.nrrd"
$unu make -i "$tmp/f32.bin" -t float -s $size -en little -sp 1 1 1 -o "$tmp/f32.nrrd"
$unu make -i "$tmp/s16.bin" -t short -s $size -en little -sp 1 1 1 -o "$out/unu_short.nrrd"
$unu make -i "$tmp/u16.bin" -t ushort -s $size -en little -spc 3D-right-handed \
  -dirs "(0.25,0,0) (0,0.5,0) (0,0,1.5)" -o "$tmp/u16_dirs.nrrd"
$unu save -f nrrd -e raw -i "$tmp/u8.nrrd" -o "$out/unu_u8_raw.nrrd"
$unu save -f nrrd -e gzip -i "$tmp/u8.nrrd" -o "$out/unu_u8_gzip.nrrd"
$unu save -f nrrd -e hex -i "$tmp/u8.nrrd" -o "$out/unu_u8_hex.nrrd"
$unu save -f nrrd -e raw -en little -i "$tmp/u16.nrrd" -o "$out/unu_u16_le_raw.nrrd"
$unu save -f nrrd -e raw -en big -i "$tmp/u16.nrrd" -o "$out/unu_u16_be_raw.nrrd"
$unu save -f nrrd -e gzip -en big -i "$tmp/u16.nrrd" -o "$out/unu_u16_be_gzip.nrrd"
$unu save -f nrrd -e gzip -en little -i "$tmp/u16_dirs.nrrd" -o "$out/unu_u16_le_gzip_dirs.nrrd"
$unu save -f nrrd -e ascii -i "$tmp/u16.nrrd" -o "$out/unu_u16_ascii.nrrd"
$unu save -f nrrd -e raw -en big -i "$tmp/f32.nrrd" -o "$out/unu_f32_be_raw.nrrd"
$unu save -f nrrd -e gzip -en little -i "$tmp/f32.nrrd" -o "$out/unu_f32_le_gzip.nrrd"
$unu save -f nrrd -e bzip2 -i "$tmp/u8.nrrd" -o "$out/unu_u8_bzip2.nrrd"
ls -l "$out"
