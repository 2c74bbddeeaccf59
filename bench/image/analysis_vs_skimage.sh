#!/usr/bin/env bash
# Times non-local means and mutual-information alignment on a 2000 x 1500 picture, ours
# (build/bench/image_analysis_bench) beside scikit-image's equivalents
# (analysis_vs_skimage.py) on the same picture. Run from the source root after building.
set -euo pipefail
bench=${1:-build/bench/image_analysis_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp/picture.png" <<'PY'
import sys
import numpy as np
from PIL import Image
rng = np.random.default_rng(1)
y, x = np.mgrid[0:1500, 0:2000]
v = 100 + 60 * np.sin(x * 0.006) * np.cos(y * 0.008) + 0.02 * x + 0.03 * y + rng.normal(0, 8, x.shape)
Image.fromarray(np.clip(v, 0, 255).astype(np.uint8), mode="L").save(sys.argv[1])
PY
echo "== ours (Google Benchmark) =="
MORVANE_BENCH_PICTURE="$tmp/picture.png" "$bench" --benchmark_filter='BM_NonLocalMeans|BM_MutualInformationAlign'
echo "== scikit-image =="
/usr/bin/python3 "$(dirname "$0")/analysis_vs_skimage.py" "$tmp/picture.png"
