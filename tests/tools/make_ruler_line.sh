#!/bin/sh
# The ruler fixture: a white picture of 1281 x 101 pixels at 300 dots per inch with a
# black line 1181 pixels long (columns 50 to 1230, rows 48 to 52): 1181 / 300 inches,
# 99.99 mm. Writes tests/data/app/display2d/ruler_line_300dpi.png.
set -e
out="$(dirname "$0")/../data/app/display2d/ruler_line_300dpi.png"
convert -size 1281x101 xc:white -fill black -draw "rectangle 50,48 1230,52" \
  -units PixelsPerInch -density 300 -type Grayscale -define png:exclude-chunks=date,time "$out"
