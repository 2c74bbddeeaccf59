#!/bin/sh
# Times the morphometric batch beside numpy/scipy on the same 10,000 configurations of
# 100 3D landmarks: generalized Procrustes (SVD rotations, same convergence test), the
# orthogonal tangent projection and the PCA (SVD of the centred tangent coordinates).
# Usage: bench/stats/stats_vs_numpy.sh <build folder>
set -e
build=${1:-build}
data=$(mktemp /tmp/stats_bench.XXXXXX)
trap 'rm -f "$data"' EXIT
"$build/bench/stats_bench" "$data"
/usr/bin/python3 - "$data" <<'PY'
import sys, time
import numpy as np

x = np.fromfile(sys.argv[1], dtype=np.float64).reshape(10000, 100, 3)
start = time.perf_counter()
x = x - x.mean(axis=1, keepdims=True)
x /= np.sqrt((x ** 2).sum(axis=(1, 2)))[:, None, None]
consensus = x[0].copy()
for iteration in range(1, 101):
    previous = consensus
    u, _, vt = np.linalg.svd(np.einsum("nij,ik->njk", x, consensus))
    d = np.ones((len(x), 3))
    d[:, 2] = np.sign(np.linalg.det(u @ vt))
    x = np.einsum("nij,njk->nik", x, (u * d[:, None, :]) @ vt)
    consensus = x.mean(axis=0)
    consensus -= consensus.mean(axis=0)
    consensus /= np.sqrt((consensus ** 2).sum())
    if ((previous - consensus) ** 2).sum() < 1e-24:
        break
fitted = time.perf_counter()
c = consensus.ravel()
flat = x.reshape(len(x), -1)
tangent = c + flat - np.outer(flat @ c, c)
centred = tangent - tangent.mean(axis=0)
s = np.linalg.svd(centred, compute_uv=False)
done = time.perf_counter()
print(f"numpy   10000 specimens: GPA {fitted - start:.3f} s ({iteration} iterations), "
      f"PCA {done - fitted:.3f} s, total {done - start:.3f} s; first variance {s[0] ** 2 / 9999:.6e}")
PY
