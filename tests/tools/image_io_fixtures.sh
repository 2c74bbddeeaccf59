#!/usr/bin/env bash
# Writes the grey PGM fixtures of the image reader tests into tests/data/image/io, each
# made by ImageMagick with its plain-text twin (netpbm's pnmtoplainpnm), whose decimal
# samples the tests compare with what the reader makes of the binary file:
#   ramp8.pgm   7 x 5, maximum value 255
#   ramp12.pgm  7 x 5, maximum value 4095 (two big-endian bytes per sample)
#   ramp16.pgm  7 x 5, maximum value 65535
# Needs imagemagick and netpbm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../data/image/io"
mkdir -p "$out"
for depth in 8 12 16; do
  /usr/bin/convert -size 5x7 gradient:black-white -rotate 90 \
    \( -size 7x5 gradient:'#303030'-'#c0c0c0' \) -define compose:args=50,50 -compose blend -composite \
    -depth "$depth" "pgm:$out/ramp$depth.pgm"
  pnmtoplainpnm "$out/ramp$depth.pgm" > "$out/ramp$depth.plain.pgm"
done
