#!/usr/bin/python3
"""Reference values of the shape-statistics engine, computed with numpy and scipy.

Writes tests/data/stats/shape_regression.txt, shape_table.txt, shape_permutation.txt and
group_means.txt in the block format of stats_morphometric_reference.py
("name rows cols" followed by the rows). Polynomial fits are numpy lstsq on the
Vandermonde matrix (the linear one also scipy linregress); residuals subtract
those fits; the permutation test is a plain numpy loop over the same statistics.
"""
import os
import numpy as np
from scipy import stats

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "stats")


def write(name, blocks):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for key, m in blocks.items():
            m = np.atleast_2d(np.asarray(m, dtype=float))
            f.write(f"{key} {m.shape[0]} {m.shape[1]}\n")
            for row in m:
                f.write(" ".join(repr(float(v)) for v in row) + "\n")


def polyfit(x, y, degree):
    V = np.vander(x, degree + 1, increasing=True)
    c = np.linalg.lstsq(V, y, rcond=None)[0]
    return np.concatenate([c, np.zeros(3 - degree)])


def regression_case(rng):
    x = rng.uniform(0.5, 4.0, 30).astype(np.float32).astype(float)
    y = 1 + 2 * x - 0.5 * x ** 2 + 0.1 * x ** 3 + rng.normal(0, 0.3, 30)
    line = stats.linregress(x, y)
    fits = [polyfit(x, y, d) for d in (1, 2, 3)]
    assert abs(fits[0][1] - line.slope) < 1e-12 and abs(fits[0][0] - line.intercept) < 1e-12
    write("shape_regression", {"x": x, "y": y, "fits": np.array(fits)})


def table_case(rng):
    S, K = 24, 4
    groups = np.repeat([0, 1, 2], 8)
    x = rng.uniform(-2, 5, S).astype(np.float32).astype(float)
    cs = rng.uniform(50, 80, S)
    scores = rng.normal(0, 1, (S, K)) + np.outer(x, [0.5, -0.2, 0.1, 0.0])
    rows = np.column_stack([cs, np.log(cs), scores])
    lines = np.array([polyfit(x, scores[:, k], 1)[:2] for k in range(K)])
    overall = rows.copy()
    for k in range(K):
        overall[:, k + 2] -= lines[k, 0] + lines[k, 1] * x
    kinds = [1, 2, 3]
    bygroup = rows.copy()
    for g, kind in enumerate(kinds):
        m = groups == g
        for k in range(K):
            c = polyfit(x[m], scores[m, k], kind)
            bygroup[m, k + 2] -= np.vander(x[m], 4, increasing=True) @ c
    write("shape_table", {
        "rows": rows, "groups": groups, "x": x, "lines": lines,
        "xstats": [x.mean(), x.std(ddof=1)], "overall": overall, "bygroup": bygroup,
    })


def group_means_case(rng):
    """Group means of a table of P = 8 components: size, its logarithm and the scores of
    PC 1 to PC P - 2 averaged, those of the last two PCs 0; exaggerated by 3 about
    their midpoint on PC 1 to PC P - 4 only."""
    S, P = 18, 8
    groups = np.repeat([0, 1, 2], 6)
    cs = rng.uniform(50, 80, S)
    scores = rng.normal(0, 1, (S, P)) * np.linspace(2, 0.5, P)
    rows = np.column_stack([cs, np.log(cs), scores])
    means = np.array([rows[groups == g].mean(0) for g in (0, 2)])
    means[:, 1] = np.log(means[:, 0])
    means[:, P:] = 0
    exaggerated = means.copy()
    pushed = slice(2, P - 2)
    mid = (means[0, pushed] + means[1, pushed]) / 2
    exaggerated[:, pushed] = mid + np.array([[-1.5], [1.5]]) * (means[1, pushed] - means[0, pushed])
    write("group_means", {
        "rows": rows, "groups": groups, "x": np.zeros(S), "means": means,
        "exaggerated3": exaggerated,
    })


def configurations(consensus, loadings, scores, lncs, form):
    shapes = consensus + scores @ loadings[(1 if form else 0):].T
    return shapes * (np.exp(lncs)[:, None] if form else 1)


def mean_distance(cfg, a, b):
    return np.sqrt(((cfg[a].mean(0) - cfg[b].mean(0)) ** 2).sum())


def goodall(cfg, a, b):
    ma, mb = cfg[a].mean(0), cfg[b].mean(0)
    d2 = ((ma - mb) ** 2).sum()
    within = ((cfg[a] - ma) ** 2).sum() + ((cfg[b] - mb) ** 2).sum()
    na, nb = len(a), len(b)
    return (na + nb - 2) / (1 / na + 1 / nb) * d2 / within


def trajectory(x, scores, a, b, m):
    def vector(idx):
        xs = x[idx]
        v = np.array([np.polyfit(xs, scores[idx, q], 1)[0] for q in range(m)]) * (xs.max() - xs.min())
        return v / np.linalg.norm(v)
    return np.arccos(np.clip(vector(a) @ vector(b), -1, 1))


def variance_predicted(x, scores, variances, a, b):
    zx = (x[a] - x[a].mean()) / x[a].std(ddof=1)
    total = 0
    for k in range(len(variances)):
        y = scores[b, k]
        r = (zx * (y - y.mean()) / y.std(ddof=1)).sum() / (len(a) - 1)
        total += r * r * variances[k] / variances.sum()
    return 100 * total


def unit(c):
    c = c - c.mean(0)
    return c / np.sqrt((c ** 2).sum())


def rotate_onto(c, ref):
    u, _, vt = np.linalg.svd(c.T @ ref)
    d = np.ones(c.shape[1])
    d[-1] = np.sign(np.linalg.det(u @ vt))
    return c @ (u * d) @ vt


def group_consensus(forms):
    """GPA of the group's forms; the first member keeps its orientation."""
    rows = [unit(f) for f in forms]
    mean = rows[0]
    for _ in range(100):
        rows = [rows[0]] + [rotate_onto(r, mean) for r in rows[1:]]
        new = unit(np.mean(rows, axis=0))
        if ((new - mean) ** 2).sum() < 1e-26:
            break
        mean = new
    return new.reshape(-1)


def permutation_case(rng):
    P, D, K, n = 6, 2, 4, 20
    consensus = rng.normal(0, 1, P * D)
    consensus -= np.tile(consensus.reshape(P, D).mean(0), P)
    consensus /= np.linalg.norm(consensus)
    loadings = np.linalg.qr(rng.normal(0, 1, (P * D, K)))[0]
    variances = np.array([0.004, 0.002, 0.001, 0.0005])
    groups = np.repeat([0, 1], n)
    x = rng.uniform(0, 10, 2 * n).astype(np.float32).astype(float)
    scores = rng.normal(0, 1, (2 * n, K)) * np.sqrt(variances)
    scores[groups == 1, 0] += 0.06
    scores[:, 1] += 0.004 * x
    cs = rng.uniform(40, 60, 2 * n)
    rows = np.column_stack([cs, np.log(cs), scores])
    cfg = configurations(consensus, loadings, scores, np.log(cs), False)
    a, b = np.arange(n), np.arange(n, 2 * n)
    rounds = 4000
    observed = mean_distance(cfg, a, b)
    larger = 0
    for _ in range(rounds):
        p = rng.permutation(2 * n)
        larger += mean_distance(cfg, p[:n], p[n:]) > observed
    consensus1 = group_consensus(cfg[groups == 1].reshape(n, P, D))
    # Form space: ln(CS) loads on PC 1; each mean carries ln of its own centroid size.
    size_row = np.array([[0.8, 0, 0, 0]])
    forms = configurations(consensus, np.vstack([size_row, loadings]), scores, np.log(cs), True)
    def form_distance(a, b):
        ma, mb = forms[a].mean(0), forms[b].mean(0)
        lna, lnb = (np.log(np.sqrt(((m.reshape(P, D) - m.reshape(P, D).mean(0)) ** 2).sum())) for m in (ma, mb))
        return np.sqrt(((ma - mb) ** 2).sum() + (lna - lnb) ** 2)
    write("shape_permutation", {
        "consensus": consensus, "loadings": loadings, "variances": variances, "rows": rows,
        "groups": groups, "x": x,
        "observed": [observed, goodall(cfg, a, b), trajectory(x, scores, a, b, 3),
                     variance_predicted(x, scores, variances, np.arange(2 * n), np.arange(2 * n))],
        "pvalue": [larger / rounds, rounds],
        "consensus1": consensus1,
        "size_row": size_row,
        "form_observed": [form_distance(a, b)],
    })


# The cells of tests/stats/shape/data_grid_test.cpp's copy case, row by row.
GRID_CELLS = [
    ["plain", "3", "0.100000001490116", "-4.5E-5"],
    ['with "quotes"', "0", "12", "1"],
    ["tab\there", "1", "-2", "7.25"],
    ["two\r\nlines, comma", "9", "0", "0"],
]


def grid_case():
    """The grid's copy as Python's csv module writes it (tab delimited, CR LF between
    rows, no line end after the last), and a check that it reads back cell for cell."""
    import csv
    import io
    out = io.StringIO()
    csv.writer(out, dialect="excel-tab", lineterminator="\r\n").writerows(GRID_CELLS)
    text = out.getvalue()[:-2]
    assert list(csv.reader(io.StringIO(text, newline=""), dialect="excel-tab")) == GRID_CELLS
    with open(os.path.join(OUT, "shape_grid_copy.txt"), "w", newline="") as f:
        f.write(text)


def main():
    grid_case()
    rng = np.random.default_rng(66)
    regression_case(rng)
    table_case(rng)
    permutation_case(rng)
    group_means_case(np.random.default_rng(67))


if __name__ == "__main__":
    main()
