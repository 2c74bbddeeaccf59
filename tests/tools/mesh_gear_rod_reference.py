"""Exact volumes of the booleans of the gear and the rod (tests/data/mesh/solid/gear_rod_*.ply).

The rod is a convex prism along x (48 side planes, caps at x = +-40, beyond the gear, which
lies within |x| < 26.1). By the divergence theorem with the field (x, 0, 0), whose
divergence is 1 and whose flux through the rod's sides (normals without an x component) is
zero, the volume common to the gear and the rod is the integral of x n_x over the part of
the gear's surface inside the rod: each gear triangle clipped by the rod's side planes
(Sutherland-Hodgman), the clipped polygons summed exactly as flat pieces. The union and the
difference follow from the inputs' volumes. The same clipping of the rounded box by the
drill (drill_roundbox_*.ply, axes x and y swapped) gives 48986.098, CGAL's and OpenSCAD's
48986.10. Writes nothing: prints the rows of tests/data/mesh/solid/outside_booleans.txt. Run from the repository root with
/usr/bin/python3 (no packages needed).
"""
import struct

DATA = "tests/data/mesh/solid/"


def load_ply(name):
    data = open(DATA + name, "rb").read()
    start = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:start].decode()
    nv = int(header.split("element vertex ")[1].split()[0])
    nf = int(header.split("element face ")[1].split()[0])
    vertices = [struct.unpack_from("<3f", data, start + 12 * i) for i in range(nv)]
    faces, at = [], start + 12 * nv
    for _ in range(nf):
        assert data[at] == 3
        faces.append(struct.unpack_from("<3i", data, at + 1))
        at += 13
    return vertices, faces


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def volume(vertices, faces):
    return sum(dot(vertices[a], cross(vertices[b], vertices[c])) for a, b, c in faces) / 6


def side_planes(vertices, faces):
    planes = {}
    for f in faces:
        a, b, c = (vertices[k] for k in f)
        if a[0] == b[0] == c[0]:
            continue  # a cap
        n = cross(sub(b, a), sub(c, a))
        assert abs(n[0]) < 1e-9 * max(abs(n[1]), abs(n[2]))
        length = (n[1] ** 2 + n[2] ** 2) ** 0.5
        n = (0.0, n[1] / length, n[2] / length)
        planes[(round(n[1], 9), round(n[2], 9))] = (n, dot(n, a))
    planes = list(planes.values())
    assert all(dot(n, v) <= d + 1e-5 for n, d in planes for v in vertices), "not convex"
    return planes


def clip(polygon, n, d):
    out = []
    for i, p in enumerate(polygon):
        q = polygon[(i + 1) % len(polygon)]
        sp, sq = dot(n, p) - d, dot(n, q) - d
        if sp <= 0:
            out.append(p)
        if sp < 0 < sq or sq < 0 < sp:
            t = sp / (sp - sq)
            out.append(tuple(p[k] + t * (q[k] - p[k]) for k in range(3)))
    return out


def main():
    gear, gear_faces = load_ply("gear_rod_a.ply")
    rod, rod_faces = load_ply("gear_rod_b.ply")
    assert max(abs(v[0]) for v in gear) < min(abs(v[0]) for v in rod if abs(v[0]) > 39)
    planes = side_planes(rod, rod_faces)
    common = 0.0
    for f in gear_faces:
        polygon = [gear[k] for k in f]
        for n, d in planes:
            polygon = clip(polygon, n, d)
            if not polygon:
                break
        for i in range(1, len(polygon) - 1):
            a, b, c = polygon[0], polygon[i], polygon[i + 1]
            common += (a[0] + b[0] + c[0]) / 3 * cross(sub(b, a), sub(c, a))[0] / 2
    va, vb = volume(gear, gear_faces), volume(rod, rod_faces)
    print(f"gear_rod union {va + vb - common:.3f} exact clipping")
    print(f"gear_rod difference {va - common:.3f} exact clipping")
    print(f"gear_rod intersection {common:.3f} exact clipping")


if __name__ == "__main__":
    main()
