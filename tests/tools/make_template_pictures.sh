#!/bin/sh
# Pictures for the template properties tests: a 16 x 16 bitmap, a 16 x 16 icon and an
# icon cut short after its header (damaged). Needs ImageMagick.
set -e
out="$(dirname "$0")/../data/app/panels"
mkdir -p "$out"
convert -size 16x16 xc:red BMP3:"$out/red16.bmp"
convert -size 16x16 xc:blue "$out/blue16.ico"
head -c 40 "$out/blue16.ico" > "$out/damaged.ico"
