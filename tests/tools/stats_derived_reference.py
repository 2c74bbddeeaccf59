#!/usr/bin/python3
"""Reference values of the datasets derived from a batch, computed with numpy.

Writes tests/data/stats/<case>.txt in the block format of
stats_morphometric_reference.py ("name rows cols" then the rows):

- average_2d, average_3d: datasets of five points in template units (point E missing,
  NaN, in some), each turned and moved onto the first by the least-squares rigid fit
  of points A-D (the superimposition "Fit" of tests/data/stats/average_*.qxrx), then
  every point averaged over the datasets in which it is valid;
- shape_order: five-point configurations and a reference; the partial Procrustes
  distance of each to the reference (both centred and of unit size, the optimal
  rotation without reflection) and numpy's stable ascending order of the distances;
  also the distance of the drawing A-B-C-D after the least-squares rigid fit of those
  points onto the reference's (the superimposition "Fit"): the root of the summed
  squared residuals;
- correlation: two float32 columns and numpy's Pearson correlation of them; and the
  correlation of the distances S-N and S-Ar over every way of taking S, N and Ar each
  from any of the complete triangles of triangles.txt (the population that permuted
  datasets draw from, each combination equally likely).
"""
import os
import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "stats")


def write(name, blocks):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for key, value in blocks:
            a = np.atleast_2d(np.asarray(value, dtype=float))
            f.write(f"{key} {a.shape[0]} {a.shape[1]}\n")
            for row in a:
                f.write(" ".join(repr(float(v)) for v in row) + "\n")


def rotation(x, ref):
    """The rotation (no reflection) that turns centred x best onto centred ref."""
    u, _, vt = np.linalg.svd(x.T @ ref)
    d = np.ones(x.shape[1])
    d[-1] = np.sign(np.linalg.det(u @ vt))
    return (u * d) @ vt


def average_case(name, rng, count, d):
    base = rng.uniform(100, 900, size=(5, d))
    configs = []
    for i in range(count):
        angle = rng.uniform(-0.5, 0.5)
        c, s = np.cos(angle), np.sin(angle)
        turn = np.eye(d)
        turn[:2, :2] = [[c, -s], [s, c]]
        x = (base + rng.normal(scale=8, size=base.shape)) @ turn + rng.uniform(-50, 50, size=d)
        # Single-precision coordinates, as the datasets store them.
        x = x.astype(np.float32).astype(float)
        if i in (2, 4):
            x[4] = np.nan
        configs.append(x)
    ref = configs[0]
    moved = []
    for x in configs:
        fit, target = x[:4], ref[:4]
        r = rotation(fit - fit.mean(axis=0), target - target.mean(axis=0))
        moved.append((x - fit.mean(axis=0)) @ r + target.mean(axis=0))
    moved = np.array(moved)
    mean = np.nanmean(moved, axis=0)
    counts = (~np.isnan(moved[:, :, 0])).sum(axis=0)
    write(name, [("configs", [c.ravel() for c in configs]), ("mean", mean.ravel()),
                 ("counts", counts)])


def unit(x):
    x = x - x.mean(axis=0)
    return x / np.sqrt((x ** 2).sum())


def shape_order_case(rng):
    base = rng.uniform(100, 900, size=(5, 2))
    reference = base + rng.normal(scale=10, size=base.shape)
    configs, distances = [], []
    for i in range(8):
        x = base + rng.normal(scale=5 + 5 * i, size=base.shape)
        a, b = unit(reference), unit(x)
        distances.append(np.sqrt(((b @ rotation(b, a) - a) ** 2).sum()))
        configs.append(x)
    order = np.argsort(distances, kind="stable")
    fitted = []
    for x in configs:
        fit, target = x[:4], reference[:4]
        r = rotation(fit - fit.mean(axis=0), target - target.mean(axis=0))
        moved = (fit - fit.mean(axis=0)) @ r + target.mean(axis=0)
        fitted.append(np.sqrt(((moved - target) ** 2).sum()))
    write("shape_order", [("reference", reference.ravel()), ("configs", [c.ravel() for c in configs]),
                          ("distances", distances), ("order", order), ("fitted", fitted)])


def read_blocks(name):
    blocks, lines = {}, open(os.path.join(OUT, name + ".txt")).read().split("\n")
    i = 0
    while i < len(lines) and lines[i].strip():
        key, rows, cols = lines[i].split()
        rows = int(rows)
        blocks[key] = np.array([[float(v) for v in lines[i + 1 + k].split()] for k in range(rows)])
        i += 1 + rows
    return blocks


def correlation_case(rng):
    x = rng.normal(size=40).astype(np.float32)
    y = (0.6 * x + rng.normal(scale=0.8, size=40)).astype(np.float32)
    r = np.corrcoef(x.astype(float), y.astype(float))[0, 1]
    configs = read_blocks("triangles")["configs"]
    complete = configs[~np.isnan(configs).any(axis=1)].reshape(-1, 3, 2)
    s, n, ar = complete[:, 0], complete[:, 1], complete[:, 2]
    sn = np.linalg.norm(s[:, None, None, :] - n[None, :, None, :], axis=-1)
    sar = np.linalg.norm(s[:, None, None, :] - ar[None, None, :, :], axis=-1)
    sn, sar = np.broadcast_arrays(sn, sar)
    rho = np.corrcoef(sn.ravel(), sar.ravel())[0, 1]
    write("correlation", [("x", x), ("y", y), ("r", [r]), ("rho", [rho])])


if __name__ == "__main__":
    rng = np.random.default_rng(64121)
    average_case("average_2d", rng, 6, 2)
    average_case("average_3d", rng, 6, 3)
    shape_order_case(np.random.default_rng(64122))
    correlation_case(np.random.default_rng(64131))
