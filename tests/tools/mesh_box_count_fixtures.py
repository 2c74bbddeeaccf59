"""Point sets of known box-counting dimension for the box-counting tests.

A Koch curve (dimension log 4 / log 3 = 1.2619) of six generations over 2000 units,
drawn into a grid of unit pixels by scikit-image's line rasteriser; its pixel centres
are written as "x y" lines to tests/data/mesh/analysis/koch_pixels.txt.

Run from the repository root: /usr/bin/python3 tests/tools/mesh_box_count_fixtures.py
"""
import numpy as np
from skimage.draw import line

GENERATIONS = 6
SPAN = 2000.0


def koch(points, generations):
    rot = np.array([[0.5, -np.sqrt(3) / 2], [np.sqrt(3) / 2, 0.5]])
    for _ in range(generations):
        out = []
        for a, b in zip(points[:-1], points[1:]):
            d = (b - a) / 3
            p1 = a + d
            p2 = p1 + rot @ d
            p3 = a + 2 * d
            out += [a, p1, p2, p3]
        out.append(points[-1])
        points = out
    return np.array(points)


def main():
    vertices = koch([np.array([0.0, 0.0]), np.array([SPAN, 0.0])], GENERATIONS)
    vertices[:, 1] += 10  # keep every pixel at a non-negative row
    pixels = set()
    for a, b in zip(vertices[:-1], vertices[1:]):
        rr, cc = line(int(round(a[1])), int(round(a[0])), int(round(b[1])), int(round(b[0])))
        pixels.update(zip(cc.tolist(), rr.tolist()))
    with open("tests/data/mesh/analysis/koch_pixels.txt", "w") as f:
        f.write("# Koch curve, %d generations over %g units, rasterised by skimage.draw.line\n"
                % (GENERATIONS, SPAN))
        for x, y in sorted(pixels):
            f.write("%d %d\n" % (x, y))
    print(len(pixels), "pixels")


if __name__ == "__main__":
    main()
