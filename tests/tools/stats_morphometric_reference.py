#!/usr/bin/python3
"""Reference values of the morphometric batch, computed with numpy and scipy.

Writes tests/data/stats/<case>.txt: blocks "name rows cols" followed by the rows.
Configurations are random landmark sets (seeded); the references are a numpy
generalized Procrustes analysis (SVD rotations without reflection), scipy's
ordinary Procrustes disparities against the consensus, numpy SVD principal
components, a numpy thin-plate-spline bending energy matrix with its eigen-
decomposition and partial warp scores, and a numpy permutation test.
"""
import os
import numpy as np
from scipy.spatial import procrustes

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "stats")


def unit(x):
    x = x - x.mean(axis=0)
    return x / np.sqrt((x ** 2).sum())


def rotate_onto(x, ref):
    u, _, vt = np.linalg.svd(x.T @ ref)
    d = np.ones(x.shape[1])
    d[-1] = np.sign(np.linalg.det(u @ vt))
    return x @ (u * d) @ vt


def gpa(configs):
    rows = [unit(c) for c in configs]
    consensus = rows[0].copy()
    for _ in range(100):
        previous = consensus.copy()
        rows = [rotate_onto(r, consensus) for r in rows]
        consensus = unit(np.mean(rows, axis=0))
        if ((previous - consensus) ** 2).sum() < 1e-24:
            break
    rows = [rotate_onto(r, consensus) for r in rows]
    return consensus, rows


def signed_columns(v):
    big = np.argmax(np.abs(v), axis=0)
    return v * np.sign(v[big, np.arange(v.shape[1])])


def kernel(d, a, b):
    r2 = ((a - b) ** 2).sum()
    if d == 3:
        return np.sqrt(r2)
    return 0.0 if r2 == 0 else 0.5 * r2 * np.log(r2)


def bending(consensus):
    n, d = consensus.shape
    L = np.zeros((n + d + 1, n + d + 1))
    for i in range(n):
        for j in range(n):
            L[i, j] = kernel(d, consensus[i], consensus[j])
    L[:n, n] = L[n, :n] = 1
    L[:n, n + 1:] = consensus
    L[n + 1:, :n] = consensus.T
    inv = np.linalg.inv(L)
    values, vectors = np.linalg.eigh(inv[:n, :n])
    order = np.argsort(-np.abs(values), kind="stable")
    return inv, values[order], signed_columns(vectors[:, order])


def write(name, blocks):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for key, value in blocks:
            a = np.atleast_2d(np.asarray(value, dtype=float))
            f.write(f"{key} {a.shape[0]} {a.shape[1]}\n")
            for row in a:
                f.write(" ".join(repr(float(v)) for v in row) + "\n")


def shape_case(name, rng, count, points, d):
    base = rng.normal(size=(points, d)) * 10
    configs = []
    for _ in range(count):
        angle = rng.uniform(-np.pi, np.pi)
        c = base + rng.normal(size=base.shape) * 0.8
        rot = np.eye(d)
        rot[:2, :2] = [[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]]
        configs.append(c @ rot * rng.uniform(0.5, 2) + rng.normal(size=d) * 5)
    consensus, rows = gpa(configs)
    disparity = [procrustes(consensus, c)[2] for c in configs]
    c = consensus.ravel()
    x = np.array([r.ravel() for r in rows])
    tangent = c + x - np.outer(x @ c, c)
    centred = tangent - tangent.mean(axis=0)
    u, s, vt = np.linalg.svd(centred, full_matrices=False)
    loadings = signed_columns(vt.T)
    scores = centred @ loadings
    variances = s ** 2 / (count - 1)
    inv, values, vectors = bending(consensus)
    dev = tangent.reshape(count, points, d) - consensus
    kept = points - d - 1
    warps = [dev[:, :, k] @ vectors[:, :kept] / np.sqrt(count) for k in range(d)]
    blocks = [("configs", np.array([c.ravel() for c in configs])),
              ("consensus", consensus.ravel()), ("disparity", disparity),
              ("tangent", tangent), ("variances", variances), ("scores", scores),
              ("loadings", loadings), ("inverse", inv), ("bending_values", values),
              ("warps", vectors)]
    blocks += [(f"partial_{k}", warps[k]) for k in range(d)]
    write(name, blocks)


def permutation_case(name, rng, count, columns, rounds):
    latent = rng.normal(size=(count, 2))
    data = latent @ rng.normal(size=(2, columns)) * 3 + rng.normal(size=(count, columns))
    centred = data - data.mean(axis=0)
    observed = np.linalg.svd(centred, compute_uv=False) ** 2 / (count - 1)
    above = np.zeros(len(observed))
    for _ in range(rounds - 1):
        shuffled = np.column_stack([rng.permutation(data[:, j]) for j in range(columns)])
        shuffled -= shuffled.mean(axis=0)
        values = np.linalg.svd(shuffled, compute_uv=False) ** 2 / (count - 1)
        above += values > observed
    write(name, [("data", data), ("pvalues", (1 + above) / rounds)])


def missing_points_case(name, rng, count, missing):
    """Triangles in millimetres; those listed in missing lack their second point and
    are left out of the superimposition."""
    # Rounded to what a patients file keeps (nine significant digits of tenths of mm).
    configs = np.round(rng.normal(size=(count, 3, 2)) * 3 + [[0, 0], [20, 5], [8, 15]], 4)
    complete = [c for i, c in enumerate(configs) if i not in missing]
    consensus, rows = gpa(complete)
    disparity = [procrustes(consensus, c)[2] for c in complete]
    shown = configs.reshape(count, 6).copy()
    for i in missing:
        shown[i, 2:4] = np.nan
    write(name, [("configs", shown), ("consensus", consensus.ravel()),
                 ("disparity", disparity)])
    return configs


def variance_shares_case(name, configs):
    """Principal component variances of the tangent coordinates after a GPA, and each
    one's share of their sum in percent."""
    count = len(configs)
    consensus, rows = gpa(configs)
    c = consensus.ravel()
    x = np.array([r.ravel() for r in rows])
    tangent = c + x - np.outer(x @ c, c)
    centred = tangent - tangent.mean(axis=0)
    variances = np.linalg.svd(centred, compute_uv=False) ** 2 / (count - 1)
    write(name, [("variances", variances), ("percent", variances / variances.sum() * 100)])


if __name__ == "__main__":
    rng = np.random.default_rng(20261216)
    shape_case("gpa_2d", rng, 12, 7, 2)
    shape_case("gpa_3d", rng, 10, 6, 3)
    permutation_case("permutation", rng, 20, 6, 2000)
    triangles = missing_points_case("triangles", rng, 8, [2, 5])
    variance_shares_case("five_triangles", triangles[[0, 1, 3, 4, 6]])
