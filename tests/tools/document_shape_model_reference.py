#!/usr/bin/python3
"""Reference evaluations of tracing shape models, computed with numpy: centroid size,
Procrustes distance, component scores (projections and least squares with a missing
landmark), residuals, the consensus fitted onto the dataset and the deformation along a
component. Writes tests/data/document/measure/shape_model_reference.txt: blocks that
start with "case <name> <n> <d> <formSpace>", then lines "<key> <numbers...>"."""
import os
import numpy as np

rng = np.random.default_rng(20261213)


def rotation(d, angle):
    if d == 2:
        c, s = np.cos(angle), np.sin(angle)
        return np.array([[c, s], [-s, c]])
    q, _ = np.linalg.qr(rng.normal(size=(3, 3)))
    if np.linalg.det(q) < 0:
        q[:, 0] = -q[:, 0]
    return q


def centred_unit(x):
    x = x - x.mean(axis=0)
    return x / np.linalg.norm(x)


def fit(ref, mov):
    """Moving onto reference, both centred at unit size; proper rotation R (mov.R ~ ref)."""
    a, b = centred_unit(ref), centred_unit(mov)
    u, _, vt = np.linalg.svd(b.T @ a)
    dd = np.ones(len(u))
    dd[-1] = np.sign(np.linalg.det(u @ vt))
    r = u @ np.diag(dd) @ vt
    return a, b @ r, r


def lstsq_scores(loadings, sigma, rows, resid):
    lmat = loadings[rows, :] * sigma
    u, w, vt = np.linalg.svd(lmat, full_matrices=False)
    winv = np.array([0.0 if abs(x) < 1e-12 else 1.0 / x for x in w])
    return vt.T @ np.diag(winv) @ u.T @ resid


def case(f, name, n, d, form, orthonormal, pc, zscore):
    cols = n * d + (1 if form else 0)
    consensus = centred_unit(rng.normal(size=(n, d)))
    if orthonormal:
        loadings, _ = np.linalg.qr(rng.normal(size=(cols, cols)))
    else:
        loadings = rng.normal(size=(cols, cols)) * 0.4
    variances = np.sort(rng.uniform(0.0005, 0.01, size=cols))[::-1]
    variances[-1] = 0.0
    sigma = np.sqrt(variances)
    scale = 437.0
    data = (consensus @ rotation(d, 0.6)) * scale + rng.normal(size=d) * 50
    data += rng.normal(size=(n, d)) * 9.0
    o = 1 if form else 0

    f.write(f"case {name} {n} {d} {int(form)}\n")
    w = lambda key, vals: f.write(key + " " + " ".join(repr(float(v)) for v in np.ravel(vals)) + "\n")
    w("consensus", consensus)
    w("variances", variances)
    w("loadings", loadings)
    w("landmarks", data)

    cs = np.linalg.norm(data - data.mean(axis=0))
    w("centroid_size", [cs / 10, cs / 10 / np.sqrt(n)])

    a, b, _ = fit(consensus, data)
    resid = (b - a).ravel()
    w("residuals", resid)
    w("procrustes_distance", [np.linalg.norm(resid)])
    proj = loadings[o:o + n * d, :].T @ resid
    w("projection_scores", proj)
    w("projection_z", [0.0 if v < 1e-15 else p / np.sqrt(v) for p, v in zip(proj, variances)])
    rows = [i * d + k + o for i in range(n) for k in range(d)]
    b_all = lstsq_scores(loadings, sigma, rows, resid)
    w("lstsq_z", b_all)

    # Landmark 1 missing: fit and least squares over the others.
    keep = [i for i in range(n) if i != 1]
    a, b, _ = fit(consensus[keep], data[keep])
    resid = (b - a).ravel()
    w("partial_distance", [np.linalg.norm(resid)])
    rows = [i * d + k + o for i in keep for k in range(d)]
    bp = lstsq_scores(loadings, sigma, rows, resid)
    w("partial_z", bp)
    w("partial_scores", bp * sigma)

    # Consensus scaled to the dataset's size, turned onto it and moved to its centroid.
    mean = data.mean(axis=0)
    _, _, r = fit(data, consensus)
    fitted = centred_unit(consensus) @ r * cs + mean
    w("consensus_points", fitted)

    # Deformation along component pc by zscore: loading * sigma * z * S, turned by the
    # rotation of the consensus onto the dataset; a form-space model scales it by
    # exp(sigma * loading of ln CS * z).
    c = pc - 1
    g = np.exp(sigma[c] * loadings[0, c] * zscore) if form else 1.0
    disp = loadings[o:o + n * d, c].reshape(n, d) * sigma[c] * zscore * cs * g
    f.write(f"movement {pc} {zscore!r}\n")
    w("displacements", disp @ r)
    # A second configuration for the Procrustes distance between two datasets.
    other = data @ rotation(d, -0.3) * 0.8 + rng.normal(size=(n, d)) * 20.0
    a, b, _ = fit(other, data)
    w("other", other)
    w("other_distance", [np.linalg.norm(b - a)])


out = os.path.join(os.path.dirname(__file__), "..", "data", "document", "measure",
                   "shape_model_reference.txt")
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, "w") as f:
    case(f, "shape2d", 5, 2, False, True, 2, 1.5)
    case(f, "form3d", 4, 3, True, False, 3, -2.0)
