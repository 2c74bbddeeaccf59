#!/usr/bin/env bash
# Times loading a 4000 x 3000 16-bit PGM and saving it as PNG, ours against ImageMagick's
# convert on the same file, with peak memory from /usr/bin/time -v. Run from the source
# root after building (build/bench/image_io_bench); needs imagemagick and time.
set -euo pipefail
bench=${1:-build/bench/image_io_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/convert -size 4000x3000 -seed 1 plasma:grey40-grey60 -colorspace Gray -depth 16 "$tmp/in.pgm"

peak() { grep 'Maximum resident' "$1" | awk '{print $6 " kB"}'; }
elapsed() { grep 'Elapsed (wall' "$1" | awk '{print $8}'; }

echo "== ours (Google Benchmark) =="
MORVANE_BENCH_PGM="$tmp/in.pgm" "$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo "== ours, one conversion: peak memory =="
MORVANE_BENCH_PGM="$tmp/in.pgm" /usr/bin/time -v "$bench" --benchmark_filter=BM_PgmToPng \
  --benchmark_min_time=0 >/dev/null 2>"$tmp/ours.txt" || true
echo "peak $(peak "$tmp/ours.txt"), wall $(elapsed "$tmp/ours.txt") (includes start-up)"
# PNG32 is the 8-bit RGBA form our writer makes; PNG lets ImageMagick pick (8-bit grey).
for form in "PNG32" "PNG"; do
  echo "== convert to $form =="
  for run in 1 2 3; do
    /usr/bin/time -v /usr/bin/convert "$tmp/in.pgm" -depth 8 "$form:$tmp/out.png" 2>"$tmp/im.txt"
    echo "run $run: wall $(elapsed "$tmp/im.txt"), peak $(peak "$tmp/im.txt"), $(stat -c %s "$tmp/out.png") bytes"
  done
done
