#!/bin/sh
# Makes the picture that the "Open Image" tests read: 3 x 2 pixels of pure red, as a
# 24-bit PNG written by ImageMagick.
set -e
out="$(dirname "$0")/../data/app/commands"
convert -size 3x2 xc:'#FF0000' -depth 8 PNG24:"$out/red_3x2.png"
