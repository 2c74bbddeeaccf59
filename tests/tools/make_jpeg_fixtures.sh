#!/usr/bin/env bash
# Writes small JPEG files made by libjpeg into tests/data/framework: a YCbCr baseline
# file (component identifiers 1, 2, 3), an RGB-coded baseline file (identifiers
# 'R', 'G', 'B') and a progressive YCbCr file (frame header SOF2).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../data/framework"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/make.c" <<'C'
#include <stdio.h>
#include <jpeglib.h>

static void write_jpeg(const char* path, int rgb, int progressive)
{
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  unsigned char row[16 * 3];
  FILE* f = fopen(path, "wb");
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  if (rgb)
    jpeg_set_colorspace(&c, JCS_RGB);
  if (progressive)
    jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      row[3 * x] = (unsigned char)(x * 16);
      row[3 * x + 1] = (unsigned char)(y * 16);
      row[3 * x + 2] = 128;
    }
    JSAMPROW p = row;
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
}

int main(int argc, char** argv)
{
  char path[4096];
  (void)argc;
  snprintf(path, sizeof path, "%s/jpeg_ycbcr.jpg", argv[1]);
  write_jpeg(path, 0, 0);
  snprintf(path, sizeof path, "%s/jpeg_rgb.jpg", argv[1]);
  write_jpeg(path, 1, 0);
  snprintf(path, sizeof path, "%s/jpeg_progressive.jpg", argv[1]);
  write_jpeg(path, 0, 1);
  return 0;
}
C
cc -O1 -o "$tmp/make" "$tmp/make.c" -ljpeg
"$tmp/make" "$out"
