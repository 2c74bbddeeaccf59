#!/usr/bin/python3
"""Reference numbers of the PCA viewer's window test. Exact permutation distribution of the Procrustes distance between two group means for
the PCA viewer's window test: every split of the eight specimens into two groups of four
is enumerated with numpy, and the share of splits whose distance exceeds the observed one
is the P value that a run of random regroupings estimates. Then the generalized
Procrustes consensus of group 0 (forms of centroid size 20), given by its three
landmark distances at unit centroid size, which do not depend on its orientation.

Writes tests/data/stats/pca_viewer_permutation.txt."""
import itertools
import os

import numpy as np

# The hand-made model of the window test: three landmarks in 2D, shape space; PC 1 moves
# coordinate 0 (x of the first landmark), PC 2 coordinate 3 (y of the second).
consensus = np.array([0, -0.5, 0.5, 0.25, -0.5, 0.25])
pcs = np.zeros((6, 6))
pcs[0, 0] = 1
pcs[3, 1] = 1
# Specimens in table order: group, score on PC 1, score on PC 2.
specimens = [
    (0, 0.10, 0.00), (1, 0.25, 0.10), (0, 0.20, 0.05), (1, 0.35, -0.02),
    (0, 0.15, -0.05), (1, 0.40, 0.03), (0, 0.30, 0.02), (1, 0.22, 0.07),
]
scores = np.zeros((8, 6))
for i, (_, a, b) in enumerate(specimens):
    scores[i, 0] = a
    scores[i, 1] = b
configs = consensus + scores @ pcs.T


def distance(a, b):
    return float(np.sqrt(np.sum((configs[list(b)].mean(axis=0) - configs[list(a)].mean(axis=0)) ** 2)))


group_a = [i for i, s in enumerate(specimens) if s[0] == 0]
group_b = [i for i, s in enumerate(specimens) if s[0] == 1]
observed = distance(group_a, group_b)
values = []
for a in itertools.combinations(range(8), 4):
    b = [i for i in range(8) if i not in a]
    values.append(distance(a, b))
values = np.array(values)
# Splits equal to the observed one (itself and its mirror) do not count as larger.
larger = int(np.sum(values > observed * (1 + 1e-9)))
out = os.path.join(os.path.dirname(__file__), "..", "data", "stats", "pca_viewer_permutation.txt")
with open(out, "w") as f:
    f.write("# observed distance, splits, splits larger, exact P\n")
    f.write(f"{observed:.10f} {len(values)} {larger} {larger / len(values):.10f}\n")


def centred_unit(form):
    p = form.reshape(-1, 2)
    p = p - p.mean(axis=0)
    return p / np.sqrt(np.sum(p ** 2))


def rotate_onto(p, ref):
    u, _, vt = np.linalg.svd(ref.T @ p)
    r = u @ vt
    if np.linalg.det(r) < 0:
        u[:, -1] *= -1
        r = u @ vt
    return p @ r.T


forms = [centred_unit(20 * configs[i]) for i in group_a]
mean = forms[0]
for _ in range(100):
    forms = [rotate_onto(f, mean) for f in forms]
    new = sum(forms) / len(forms)
    new = new / np.sqrt(np.sum(new ** 2))
    if np.max(np.abs(new - mean)) < 1e-14:
        break
    mean = new
sides = [np.linalg.norm(mean[a] - mean[b]) for a, b in ((0, 1), (1, 2), (2, 0))]
with open(out, "a") as f:
    f.write("# group 0 consensus at unit centroid size: distances of landmarks 1-2, 2-3, 3-1\n")
    f.write(" ".join(f"{d:.12f}" for d in sides) + "\n")
print(sides)
print(observed, len(values), larger, larger / len(values))
