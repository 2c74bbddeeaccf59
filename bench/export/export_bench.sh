#!/usr/bin/env bash
# Runs export_bench, then times ffmpeg's Motion-JPEG encoder (quality like ours) on the
# same 300 frames, read as raw BGRA. Usage: bench/export/export_bench.sh [build folder]
set -euo pipefail
build=${1:-build}
frames=$(mktemp --suffix=.bgra)
trap 'rm -f "$frames" "$frames.avi"' EXIT
MORVANE_BENCH_FRAMES=$frames "$build/bench/export_bench"
start=$(date +%s.%N)
ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s 1280x1024 -r 25 -i "$frames" \
  -c:v mjpeg -q:v 3 -threads 1 "$frames.avi"
end=$(date +%s.%N)
echo "ffmpeg -c:v mjpeg, 300 frames: $(echo "($end - $start) * 1000" | bc) ms"
