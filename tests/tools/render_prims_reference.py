#!/usr/bin/python3
"""Reference picture of flat-shaded primitives, rasterised analytically.

Writes tests/data/render/primitives/flat_shapes.png (256 x 128, top row first):
the shapes the primitive tests draw in flat shading with an orthographic
projection in which object x, y are window pixels. A pixel takes a shape's
colour when its centre lies inside the shape's exact outline.
"""
import math
import os
import struct
import zlib

import numpy as np

W, H = 256, 128
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "render", "primitives", "flat_shapes.png")


def write_png(path, rgb):
    raw = b"".join(b"\x00" + rgb[row].astype(np.uint8).tobytes() for row in range(rgb.shape[0]))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", rgb.shape[1], rgb.shape[0], 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_triangle(px, py, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return ((s1 >= 0) & (s2 >= 0) & (s3 >= 0)) | ((s1 <= 0) & (s2 <= 0) & (s3 <= 0))


def main():
    ys, xs = np.mgrid[0:H, 0:W]
    px, py = xs + 0.5, (H - 1 - ys) + 0.5  # window y counts up from the bottom row
    img = np.zeros((H, W, 3))
    # GLDrawBox(40, 64, 0, 20, 30, 5), red
    img[(abs(px - 40) < 20) & (abs(py - 64) < 30)] = (255, 0, 0)
    # GLDrawSphere(110, 64, 0, 30) at the finest level, green
    img[(px - 110) ** 2 + (py - 64) ** 2 < 30 ** 2] = (0, 255, 0)
    # GLDrawTetra(180, 40, 0, 15): the base triangle seen along z, blue
    s = 15
    tri = [(180 - 1.414 * s, 40 - 0.8164 * s), (180 + 1.414 * s, 40 - 0.8164 * s), (180, 40 + 1.6328 * s)]
    img[inside_triangle(px, py, *tri)] = (0, 0, 255)
    # GLDrawArc(20, 35, 30, 120, filled) about (210, 90): angles from +y towards +x, yellow
    dx, dy = px - 210, py - 90
    r = np.hypot(dx, dy)
    angle = np.degrees(np.arctan2(dx, dy))
    img[(r > 20) & (r < 35) & (angle > 30) & (angle < 150)] = (255, 255, 0)
    # GLDrawThickLine2D(20, 110, 120, 120, 6), white
    ux, uy = 100.0, 10.0
    length = math.hypot(ux, uy)
    along = ((px - 20) * ux + (py - 110) * uy) / length
    across = (-(px - 20) * uy + (py - 110) * ux) / length
    img[(along > 0) & (along < length) & (abs(across) < 3)] = (255, 255, 255)
    write_png(OUT, img)


if __name__ == "__main__":
    main()
