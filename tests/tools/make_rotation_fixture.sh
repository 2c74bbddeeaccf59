#!/bin/sh
# A 3 x 2 picture of six colours and ImageMagick's quarter turn of it, as binary PPM
# files: the reference for the Image menu's "Right 90 degrees".
set -eu
out=${1:-tests/data/app/commands}
convert -size 3x2 xc:black \
  -fill '#FF0000' -draw 'point 0,0' -fill '#00FF00' -draw 'point 1,0' \
  -fill '#0000FF' -draw 'point 2,0' -fill '#FFFF00' -draw 'point 0,1' \
  -fill '#00FFFF' -draw 'point 1,1' -fill '#FF00FF' -draw 'point 2,1' \
  -depth 8 "$out/six_colours.ppm"
convert "$out/six_colours.ppm" -rotate 90 -depth 8 "$out/six_colours_rotate90.ppm"
