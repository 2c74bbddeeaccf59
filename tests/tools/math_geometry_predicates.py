#!/usr/bin/python3
"""Exact signs of the 2D and 3D orientation determinants on near-degenerate input.

Writes tests/data/math/geometry_predicates.txt. Coordinates are written with
repr() (round-trip exact); signs come from rational arithmetic (fractions), so
they are exact whatever floating point would say. Run: /usr/bin/python3 <this file>.
"""
import math
import os
import random
from fractions import Fraction as F

random.seed(1213)
out = []


def orient2d(a, b, c):
    a, b, c = [[F(v) for v in p] for p in (a, b, c)]
    d = (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0])
    return (d > 0) - (d < 0)


def orient3d(a, b, c, d):
    a, b, c, d = [[F(v) for v in p] for p in (a, b, c, d)]
    ad = [a[i] - d[i] for i in range(3)]
    bd = [b[i] - d[i] for i in range(3)]
    cd = [c[i] - d[i] for i in range(3)]
    det = (ad[2] * (bd[0] * cd[1] - cd[0] * bd[1]) + bd[2] * (cd[0] * ad[1] - ad[0] * cd[1])
           + cd[2] * (ad[0] * bd[1] - bd[0] * ad[1]))
    return (det > 0) - (det < 0)


def nudge(x, steps):
    for _ in range(abs(steps)):
        x = math.nextafter(x, math.inf if steps > 0 else -math.inf)
    return x


def emit(tag, pts, sign):
    out.append(tag + " " + " ".join(repr(v) for p in pts for v in p) + " " + str(sign))


# The classic failure grid: points near (0.5, 0.5) against the line y = x through (12, 12), (24, 24).
for i in range(8):
    for j in range(8):
        p = (0.5 + i * 2.0 ** -53, 0.5 + j * 2.0 ** -53)
        pts = (p, (12.0, 12.0), (24.0, 24.0))
        emit("o2", pts, orient2d(*pts))

# A point on a random line, moved by up to two units in the last place.
for _ in range(40):
    a = (random.uniform(-10, 10), random.uniform(-10, 10))
    b = (random.uniform(-10, 10), random.uniform(-10, 10))
    t = random.uniform(-1, 2)
    c = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
    c = (nudge(c[0], random.randint(-2, 2)), nudge(c[1], random.randint(-2, 2)))
    emit("o2", (a, b, c), orient2d(a, b, c))

# A fourth point on a random plane, moved by up to two units in the last place.
for _ in range(60):
    a, b, c = [tuple(random.uniform(-10, 10) for _ in range(3)) for _ in range(3)]
    s, t = random.uniform(-1, 2), random.uniform(-1, 2)
    d = tuple(a[i] + s * (b[i] - a[i]) + t * (c[i] - a[i]) for i in range(3))
    d = tuple(nudge(v, random.randint(-2, 2)) for v in d)
    emit("o3", (a, b, c, d), orient3d(a, b, c, d))

# Exactly coplanar points on a plane z = const with awkward coordinates.
for _ in range(10):
    z = random.uniform(-1, 1)
    pts = [(random.uniform(-1, 1), random.uniform(-1, 1), z) for _ in range(4)]
    emit("o3", pts, orient3d(*pts))

path = os.path.join(os.path.dirname(__file__), "..", "data", "math", "geometry_predicates.txt")
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")
