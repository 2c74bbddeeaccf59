#!/bin/sh
# Times the permutation test between two groups beside numpy on the same table: the
# configurations rebuilt from consensus, loadings and scores, then 10,000 regroupings
# of the Procrustes distance between the group means, in two numpy forms: one
# regrouping at a time (fancy indexing, the second mean from the column totals) and
# batches of regroupings as one matrix product of 0/1 membership rows.
# Usage: bench/stats/permutation_vs_numpy.sh <build folder>
set -e
build=${1:-build}
data=$(mktemp /tmp/permutation_bench.XXXXXX)
trap 'rm -f "$data"' EXIT
"$build/bench/permutation_bench" "$data"
/usr/bin/python3 - "$data" <<'PY'
import sys, time
import numpy as np

raw = np.fromfile(sys.argv[1], dtype=np.float64)
S, m, K = (int(v) for v in raw[:3])
at = 3
consensus = raw[at:at + m]; at += m
loadings = raw[at:at + m * K].reshape(m, K); at += m * K
scores = raw[at:at + S * K].reshape(S, K); at += S * K
groups = raw[at:at + S].astype(int)
rounds = 10000
rng = np.random.default_rng(1)

start = time.perf_counter()
cfg = consensus + scores @ loadings.T
a, b = np.flatnonzero(groups == 0), np.flatnonzero(groups == 1)
cfg = np.concatenate([cfg[a], cfg[b]])
na, nb = len(a), len(b)
total = cfg.sum(0)
def distance(sum_a):
    return np.sqrt(((sum_a / na - (total - sum_a) / nb) ** 2).sum())
observed = distance(cfg[:na].sum(0))
larger = 0
for _ in range(rounds):
    p = rng.permutation(S)
    larger += distance(cfg[p[:na]].sum(0)) > observed
loop = time.perf_counter() - start
print(f"numpy   one regrouping at a time: {loop:.3f} s; observed {observed:.6f}, P = {larger / rounds:.4f}")

start = time.perf_counter()
cfg = consensus + scores @ loadings.T
cfg = np.concatenate([cfg[a], cfg[b]])
larger = 0
for first in range(0, rounds, 500):
    member = np.zeros((500, S))
    order = np.argsort(rng.random((500, S)), axis=1)[:, :na]
    np.put_along_axis(member, order, 1.0, axis=1)
    sums = member @ cfg
    d = np.sqrt(((sums / na - (total - sums) / nb) ** 2).sum(1))
    larger += (d > observed).sum()
batched = time.perf_counter() - start
print(f"numpy   batches of 500 as matrix products: {batched:.3f} s; P = {larger / rounds:.4f}")
PY
