"""Fixtures and reference volumes of the booleans of outside CAD meshes (tests/data/mesh/solid).

Run from the repository root with /usr/bin/python3 (numpy), giving the folder that holds the
outside meshes: OpenSCAD's Menger sponge example (menger_sponge.stl), the projection example of
Debian's openscad package (projection.stl) and OpenSCAD's rotate-extrude example with its moved
copy (rotext_a.ply, rotext_b.ply).

Each mesh is welded by exact position and written as binary PLY. B is always A moved by 0.13 of
the diagonal of A's bounding box along (1, 0.6, 0.3), rounded to Float as the tests build it
(rotext_b.ply is exactly that). The common volume of A and B is measured two ways:
- the sponge exactly: it is the upper half (z >= 0) of a level-3 Menger sponge of side 100
  centred at the origin and standing on a corner, so A and B share the volume of every pair of
  its 8000 cubes, each pair's common box cut by the plane z = dz (the higher of the two cuts);
- every pair by quadrature: vertical rays on a fine grid, each giving the exact length along
  which it is inside both solids (signed crossings of the two surfaces).
"""
import os
import struct
import sys

import numpy as np

OUT = "tests/data/mesh/solid"


def read_ascii_stl(path):
    pts = [[float(x) for x in line.split()[1:4]] for line in open(path) if line.split()[:1] == ["vertex"]]
    return np.array(pts, dtype=np.float32).reshape(-1, 3, 3)


def read_binary_ply(path):
    data = open(path, "rb").read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode()
    nv = int(header.split("element vertex ")[1].split()[0])
    nf = int(header.split("element face ")[1].split()[0])
    v = np.frombuffer(data[end:end + 12 * nv], dtype="<f4").reshape(nv, 3)
    faces, off = [], end + 12 * nv
    for _ in range(nf):
        faces.append(struct.unpack("<3i", data[off + 1:off + 13]))
        off += 13
    return v[np.array(faces)]


def weld(tri):
    flat = tri.reshape(-1, 3)
    verts, index = np.unique(flat, axis=0, return_inverse=True)
    return verts, index.reshape(-1, 3)


def write_ply(path, verts, faces):
    with open(path, "wb") as f:
        f.write(b"ply\nformat binary_little_endian 1.0\nelement vertex %d\n" % len(verts))
        f.write(b"property float x\nproperty float y\nproperty float z\n")
        f.write(b"element face %d\nproperty list uchar int vertex_indices\nend_header\n" % len(faces))
        f.write(verts.astype("<f4").tobytes())
        for a, b, c in faces:
            f.write(struct.pack("<B3i", 3, a, b, c))


def moved(tri):
    """B: A moved by 0.13 of its bounding-box diagonal along (1, 0.6, 0.3), rounded to Float."""
    flat = tri.reshape(-1, 3).astype(np.float64)
    diag = np.linalg.norm(flat.max(0) - flat.min(0))
    d = np.array([1.0, 0.6, 0.3])
    offset = 0.13 * diag * d / np.linalg.norm(d)
    return (tri.astype(np.float64) + offset).astype(np.float32), offset


def signed_volume(tri):
    t = tri.astype(np.float64)
    return np.einsum("ij,ij->i", t[:, 0], np.cross(t[:, 1], t[:, 2])).sum() / 6


def crossings(tri, xs, ys):
    """Per triangle, the grid rays (x along xs, y along ys) passing through it upward: the
    flat ray index, the height and +1 leaving the solid (normal up) or -1 entering."""
    t = tri.astype(np.float64)
    rays, heights, signs = [], [], []
    nx = len(xs)
    for a, b, c in t:
        lo, hi = np.minimum(np.minimum(a, b), c), np.maximum(np.maximum(a, b), c)
        i0, i1 = np.searchsorted(xs, lo[0]), np.searchsorted(xs, hi[0], "right")
        j0, j1 = np.searchsorted(ys, lo[1]), np.searchsorted(ys, hi[1], "right")
        if i0 >= i1 or j0 >= j1:
            continue
        X, Y = np.meshgrid(xs[i0:i1], ys[j0:j1])
        det = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        if det == 0:
            continue
        u = ((X - a[0]) * (c[1] - a[1]) - (Y - a[1]) * (c[0] - a[0])) / det
        v = ((b[0] - a[0]) * (Y - a[1]) - (b[1] - a[1]) * (X - a[0])) / det
        inside = (u >= 0) & (v >= 0) & (u + v <= 1)
        if not inside.any():
            continue
        jj, ii = np.nonzero(inside)
        rays.append((jj + j0) * nx + (ii + i0))
        heights.append(a[2] + u[inside] * (b[2] - a[2]) + v[inside] * (c[2] - a[2]))
        signs.append(np.full(len(jj), 1 if det > 0 else -1))
    return np.concatenate(rays), np.concatenate(heights), np.concatenate(signs)


def common_volume_by_rays(ta, tb, n=1400):
    """The volume inside both closed surfaces by vertical rays on an n x n grid."""
    both = np.concatenate([ta.reshape(-1, 3), tb.reshape(-1, 3)]).astype(np.float64)
    lo, hi = both.min(0), both.max(0)
    # Cell centres, moved off any round position so that no ray runs through an edge.
    xs = lo[0] + (np.arange(n) + 0.5 + 0.01234567) * (hi[0] - lo[0]) / n
    ys = lo[1] + (np.arange(n) + 0.5 + 0.00765432) * (hi[1] - lo[1]) / n
    cell = (hi[0] - lo[0]) * (hi[1] - lo[1]) / n / n
    ra, za, sa = crossings(ta, xs, ys)
    rb, zb, sb = crossings(tb, xs, ys)
    ray = np.concatenate([ra, rb])
    z = np.concatenate([za, zb])
    # Leaving raises nothing; entering raises the count of that surface going up.
    step_a = np.concatenate([-sa, np.zeros_like(sb)])
    step_b = np.concatenate([np.zeros_like(sa), -sb])
    order = np.lexsort((z, ray))
    ray, z, step_a, step_b = ray[order], z[order], step_a[order], step_b[order]
    first = np.r_[True, ray[1:] != ray[:-1]]
    group = np.cumsum(first) - 1
    wa = np.cumsum(step_a) - np.repeat(np.cumsum(step_a)[first] - step_a[first], np.diff(np.r_[np.nonzero(first)[0], len(ray)]))
    wb = np.cumsum(step_b) - np.repeat(np.cumsum(step_b)[first] - step_b[first], np.diff(np.r_[np.nonzero(first)[0], len(ray)]))
    inside = (wa > 0) & (wb > 0)
    same = np.r_[ray[1:] == ray[:-1], False]
    length = np.where(inside & same, np.r_[z[1:] - z[:-1], 0.0], 0.0)
    del group
    return length.sum() * cell


def box_below_plane(lo, hi, m, c):
    """Volume of {x in the boxes [lo, hi] : m . x <= c}, every component of m non-zero
    (arrays of boxes; m and c shared)."""
    lo, hi = lo.copy(), hi.copy()
    m = np.array(m, dtype=np.float64)
    c = np.full(len(lo), float(c))
    for k in range(3):
        if m[k] < 0:
            # Mirror the axis: x_k -> -x_k.
            lo[:, k], hi[:, k] = -hi[:, k].copy(), -lo[:, k].copy()
            m[k] = -m[k]
    size = hi - lo
    base = c - lo @ m
    total = np.zeros(len(lo))
    for s in range(8):
        pick = np.array([(s >> k) & 1 for k in range(3)])
        term = np.maximum(0.0, base - size @ (m * pick)) ** 3
        total += (-1) ** pick.sum() * term
    return total / (6 * m[0] * m[1] * m[2])


def menger_cubes(level=3, side=100.0):
    cubes = [np.array([0, 0, 0])]
    size = 1
    for _ in range(level):
        nxt = []
        for c in cubes:
            for i in range(3):
                for j in range(3):
                    for k in range(3):
                        if (i == 1) + (j == 1) + (k == 1) >= 2:
                            continue
                        nxt.append(c * 3 + np.array([i, j, k]))
        cubes = nxt
        size *= 3
    h = side / size
    lo = np.array(cubes, dtype=np.float64) * h - side / 2
    return lo, lo + h


def menger_common_volume(offset):
    """The upper halves of the sponge and of its copy moved by offset (world) share this."""
    # The sponge's own axes (its faces' normals) and the world's vertical in them.
    u = np.array([[-np.sqrt(2 / 3), 0, np.sqrt(1 / 3)],
                  [-np.sqrt(1 / 6), -np.sqrt(1 / 2), -np.sqrt(1 / 3)],
                  [-np.sqrt(1 / 6), np.sqrt(1 / 2), -np.sqrt(1 / 3)]])
    up = u @ np.array([0.0, 0.0, 1.0])
    d = u @ offset
    lo, hi = menger_cubes()
    cut = offset[2]  # both halves: world z >= 0 and z >= dz
    total = 0.0
    for i in range(len(lo)):
        blo = np.maximum(lo[i], lo + d)
        bhi = np.minimum(hi[i], hi + d)
        keep = np.all(bhi > blo, axis=1)
        if not keep.any():
            continue
        blo, bhi = blo[keep], bhi[keep]
        whole = np.prod(bhi - blo, axis=1)
        total += (whole - box_below_plane(blo, bhi, up, cut)).sum()
    return total


def main():
    folder = sys.argv[1]
    rows = []
    cases = {
        "menger_sponge": read_ascii_stl(os.path.join(folder, "menger_sponge.stl")),
        "projection": read_ascii_stl(os.path.join(folder, "projection.stl")),
        "rotext": read_binary_ply(os.path.join(folder, "rotext_a.ply")),
    }
    for name, ta in cases.items():
        verts, faces = weld(ta)
        ta = verts[faces]
        if name != "rotext":
            write_ply(os.path.join(OUT, name + ".ply"), verts, faces)
        tb, offset = moved(ta)
        rays = common_volume_by_rays(ta, tb)
        print(name, "A", signed_volume(ta), "B", signed_volume(tb), "common by rays", rays)
        if name == "menger_sponge":
            exact = menger_common_volume(offset)
            print(name, "common exactly", exact)
            rows.append("%s intersection %.3f exact sum over pairs of cubes" % (name, exact))
        else:
            rows.append("%s intersection %.2f vertical rays" % (name, rays))
    print("\n".join(rows))


if __name__ == "__main__":
    main()
