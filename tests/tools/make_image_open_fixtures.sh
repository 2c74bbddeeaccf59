#!/bin/sh
# Makes the picture that the "Open Image" tests read: 3 x 2 pixels of pure red, as a
# 24-bit PNG written by ImageMagick.
set -e
out="$(dirname "$0")/../data/app/commands"
convert -size 3x2 xc:'#FF0000' -depth 8 PNG24:"$out/red_3x2.png"
# The same red as a JPEG stored in RGB (component identifiers R, G and B), by libjpeg's cjpeg;
# ImageMagick reads it as red too.
convert -size 4x4 xc:'#FF0000' ppm:- | cjpeg -rgb -quality 100 > "$out/red_rgb.jpg"
