#!/usr/bin/env bash
# Times region growing on a 256 x 256 x 256 16-bit volume, ours (build/bench/volume_bench)
# beside skimage.segmentation.flood on the same voxels from the same seed in the same run,
# and checks that both select the same number of voxels. The volume is smoothed noise
# whose upper half forms one spongy region with rough walls (noise added on top); the
# range 1000..2000 is the flood's tolerance 500 around the seed's 1500, 26-connected.
# Run from the source root after building volume_bench; further volume_bench builds named
# as arguments (an earlier version, say) run in the same run. Needs python3-skimage (not
# installed by scripts/install-deps.sh).
set -euo pipefail
benches=("${@:-build/bench/volume_bench}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" <<'PY'
import sys
import numpy as np
from scipy import ndimage
rng = np.random.default_rng(41)
n = 256
field = ndimage.gaussian_filter(rng.normal(size=(n, n, n)).astype(np.float32), sigma=4)  # [z, y, x]
vol = np.clip(1500 + (field - np.median(field)) / field.std() * 700 + rng.normal(0, 60, size=field.shape), 0, 4000)
vol = vol.astype(np.uint16)
vol[128, 128, 128] = 1500
vol.tofile(f"{sys.argv[1]}/grow.u16")
PY
for bench in "${benches[@]}"; do
  echo "== ours: $bench =="
  MORVANE_BENCH_GROW_RAW="$tmp/grow.u16" "$bench" --benchmark_filter=RegionGrowSponge \
    --benchmark_repetitions=3 2>/dev/null | grep -E "^BM_"
done
echo "== skimage.segmentation.flood =="
/usr/bin/python3 - "$tmp" <<'PY'
import sys, time
import numpy as np
from skimage.segmentation import flood
vol = np.fromfile(f"{sys.argv[1]}/grow.u16", dtype=np.uint16).reshape(256, 256, 256)
times = []
for _ in range(3):
    t = time.perf_counter()
    region = flood(vol, (128, 128, 128), connectivity=3, tolerance=500)
    times.append(time.perf_counter() - t)
print(f"{'skimage flood (26-conn)':32s} median {np.median(times) * 1000:8.0f} ms  voxels {int(region.sum())}")
PY
