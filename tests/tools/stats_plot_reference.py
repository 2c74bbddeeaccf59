#!/usr/bin/python3
"""Reference values of the PCA viewer's scatter plot, computed with numpy.

Writes tests/data/stats/plot_reference.txt in the block format of
stats_morphometric_reference.py ("name rows cols" followed by the rows):
- the specimen table (CS, ln CS, PC 1..3), groups, X values and variances;
- per group and plotted axis the mean, sample standard deviation and standard
  error in data units (numpy mean and std with ddof=1);
- the extents, tick steps and first/last ticks of the three axes in SD units,
  from the nice-number rule worked out here with numpy;
- the volume of the plot: grid size, origin, spacing and every voxel byte,
  inverse-squared-distance interpolation of the X values by numpy.

With --check FILE (a ".nii" the volume export wrote from this table) it loads
FILE with nibabel and compares shape and voxels with the numpy volume.
"""
import math
import os
import sys
import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "stats")


def write(name, blocks):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for key, m in blocks.items():
            m = np.atleast_2d(np.asarray(m, dtype=float))
            f.write(f"{key} {m.shape[0]} {m.shape[1]}\n")
            for row in m:
                f.write(" ".join(repr(float(v)) for v in row) + "\n")


def table():
    rng = np.random.default_rng(68)
    groups = np.array([0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3])
    centres = np.array([[-2.0, 1.0, 0.2], [1.5, -0.5, -0.3], [0.5, 0.8, 0.4], [3.0, 2.0, 0.0]])
    scores = centres[groups] + rng.normal(0, [0.8, 0.5, 0.2], (len(groups), 3))
    lncs = rng.normal(-0.4, 0.1, len(groups))  # every ln(CS) negative
    rows = np.column_stack([np.exp(lncs), lncs, scores])
    x = np.round(rng.uniform(10, 50, len(groups)), 3).astype(np.float32).astype(float)
    return rows, groups, x


def nice(x, rounding):
    if x <= 0:
        return 0.0
    e = math.floor(math.log10(x))
    f = x / 10 ** e
    if rounding:
        n = 1 if f < 1.5 else 2 if f < 3 else 5 if f < 7 else 10
    else:
        n = 1 if f <= 1 else 2 if f <= 2 else 5 if f <= 5 else 10
    return n * 10 ** e


def axes_reference(rows, variances):
    cols = [2, 3, 4]
    lo = rows[:, cols].min(axis=0)
    hi = rows[:, cols].max(axis=0)
    lo = lo - 0.05 * (hi - lo)
    hi = hi + 0.05 * (hi - lo)
    unit = np.sqrt(variances)
    lo, hi = lo / unit, hi / unit
    rng = np.abs(hi - lo)
    L = rng.max()
    counts = [12 if r == L else math.ceil(r * 12 / L) for r in rng]
    steps = [nice(nice(h - l, False) / c, True) for l, h, c in zip(lo, hi, counts)]
    first = [math.floor(l / s) * s for l, s in zip(lo, steps)]
    last = [math.ceil(h / s) * s for h, s in zip(hi, steps)]
    return np.vstack([lo, hi, unit, steps, first, last, [1000 / L] * 3])


def volume(rows, x, cols):
    q = rows[:, cols].astype(np.float32).astype(float)
    lo, hi = q.min(axis=0), q.max(axis=0)
    L = (hi - lo).max()
    s = L * 1.1 / 49
    n = np.rint((hi - lo + 0.1 * L) / s).astype(int)
    origin = (hi + lo) / 2 - (n / 2) * s
    gi, gj, gk = [origin[a] + np.arange(n[a] + 1) * s for a in range(3)]
    Z, Y, X = np.meshgrid(gk, gj, gi, indexing="ij")
    p = np.stack([X.ravel(), Y.ravel(), Z.ravel()], axis=1)
    d2 = ((p[:, None, :] - q[None, :, :]) ** 2).sum(axis=2)
    with np.errstate(divide="ignore"):
        w = 1 / d2
    value = (w * x).sum(axis=1) / w.sum(axis=1)
    hit = (d2 == 0)
    value[hit.any(axis=1)] = x[hit.argmax(axis=1)][hit.any(axis=1)]
    voxels = np.rint((value - x.min()) / (x.max() - x.min()) * 255)
    return n + 1, origin, s, voxels


def main():
    rows, groups, x = table()
    variances = np.array([4.0, 1.0, 0.25])
    blocks = {"rows": rows, "groups": groups, "x": x, "variances": variances}
    for g in range(4):
        pts = rows[groups == g][:, 2:5]
        blocks[f"mean{g}"] = pts.mean(axis=0)
        sd = pts.std(axis=0, ddof=1) if len(pts) > 1 else np.zeros(3)
        blocks[f"sd{g}"] = sd
        blocks[f"se{g}"] = sd / np.sqrt(len(pts))
    blocks["axes"] = axes_reference(rows, variances)
    # The volume of PC 1, PC 2 and PC 3 against X, and of a flat plot (PC 3 set to 0).
    dims, origin, s, voxels = volume(rows, x, [2, 3, 4])
    blocks.update({"vol_dims": dims, "vol_origin": origin, "vol_spacing": [s],
                   "vol_voxels": voxels})
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        import nibabel
        img = nibabel.load(sys.argv[2])
        data = np.asarray(img.dataobj)
        ok = data.shape == tuple(dims) and np.array_equal(data.transpose(2, 1, 0).ravel(), voxels)
        print("nibabel", nibabel.__version__, "shape", data.shape, "dtype", data.dtype,
              "equal to numpy" if ok else "DIFFERENT")
        return 0 if ok else 1
    write("plot_reference", blocks)
    return 0


if __name__ == "__main__":
    sys.exit(main())
