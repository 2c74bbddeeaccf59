#!/usr/bin/env bash
# Times sampling a 512 x 512 panoramic image along a 60 mm path through a 512 x 512 x 400
# volume (build/bench/slice_bench), then scipy.ndimage.map_coordinates (order 1) on the
# same volume values and the same sample grid, in the same run. Run from the source root
# after building slice_bench. Needs python3-numpy and python3-scipy (not installed by
# scripts/install-deps.sh).
set -euo pipefail
bench=${1:-build/bench/slice_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bench" "$tmp/grid.f32"
/usr/bin/python3 - "$tmp/grid.f32" <<'PY'
import sys, time
import numpy as np
from scipy import ndimage
x, y, z = np.meshgrid(np.arange(512), np.arange(512), np.arange(400), indexing="ij")
vol = ((x * 7 + y * 13 + z * 29) % 3000).astype(np.uint16)
del x, y, z
grid = np.fromfile(sys.argv[1], dtype=np.float32).reshape(-1, 3).T
best = min((lambda t0: (ndimage.map_coordinates(vol, grid, order=1), time.perf_counter() - t0)[1])(time.perf_counter()) for _ in range(5))
print(f"scipy map_coordinates(order=1) on the same {grid.shape[1]} points: {best * 1000:.1f} ms")
PY
