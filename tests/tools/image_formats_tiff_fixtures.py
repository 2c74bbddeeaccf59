#!/usr/bin/python3
"""TIFF and VIFF fixtures of the image file readers.

ImageMagick and the libtiff tools (tiffcp, tiffset) write the variants of one small
picture: grey and colour, 8 and 16 bits, white-is-zero, alpha, palette, planar, big
endian, several strips, orientations; and files the reader must refuse (LZW, tiled,
1-bit, floating point). A palette file whose colour map entries carry low bytes is
written here. The expected pixels are what PIL reads (after applying the orientation),
in the reader's layout (grey, or blue, green, red; 16-bit little endian); PIL reads
16-bit colour as 8 bits, so those expectations come from ImageMagick instead.
A VIFF file is written by ImageMagick and read back by it for the expectation.

Run from the repository root: /usr/bin/python3 tests/tools/image_formats_tiff_fixtures.py
"""
import os
import struct
import subprocess
import tempfile

import numpy as np
from PIL import Image

OUT = "tests/data/image/formats/tiff"
VIFF_OUT = "tests/data/image/formats/viff"


def run(*args, **kw):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, **kw).stdout


def expected_pil(path):
    # PIL applies the Orientation tag while loading (through libtiff's RGBA reader).
    im = Image.open(path)
    a = np.asarray(im)
    if im.mode == "P":
        a = np.asarray(im.convert("RGB"))
    if im.mode in ("I;16", "I;16B", "I;16L"):
        return a.astype("<u2").tobytes(), im.size
    if a.ndim == 3:
        a = a[..., 2::-1]
    return np.ascontiguousarray(a).astype(np.uint8).tobytes(), im.size


def expected_magick_rgb16(path):
    raw = run("convert", path, "-depth", "16", "-endian", "LSB", "rgb:-")
    a = np.frombuffer(raw, "<u2").reshape(-1, 3)[:, ::-1]
    return np.ascontiguousarray(a).tobytes()


def palette_tiff(path):
    """8-bit palette image, 4 x 3, with colour map entries v * 256 + 7."""
    w, h = 4, 3
    idx = bytes([(x + y * w) % 5 for y in range(h) for x in range(w)])
    cmap = []
    for c in range(3):
        cmap += [((i * 40 + c * 60) % 256) * 256 + 7 for i in range(256)]
    entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 3),
               (273, 4, 1, None), (277, 3, 1, 1), (278, 3, 1, h), (279, 4, 1, len(idx)),
               (320, 3, 768, None)]
    ifd_at = 8
    data_at = ifd_at + 2 + 12 * len(entries) + 4
    cmap_at = data_at + len(idx)
    out = b"II*\x00" + struct.pack("<I", ifd_at) + struct.pack("<H", len(entries))
    for tag, typ, count, value in entries:
        if tag == 273:
            value = data_at
        if tag == 320:
            value = cmap_at
        field = struct.pack("<HI", value, 0)[:4] if typ == 3 and count == 1 else struct.pack("<I", value)
        out += struct.pack("<HHI", tag, typ, count) + field
    out += b"\x00\x00\x00\x00" + idx + struct.pack("<768H", *cmap)
    with open(path, "wb") as f:
        f.write(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(VIFF_OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.png")
        y, x = np.mgrid[0:5, 0:7]
        rgba = np.stack([x * 36, y * 60, (x + y) * 20 + 3, 255 - x * 20], -1).astype(np.uint8)
        Image.fromarray(rgba, "RGBA").save(src)
        rgb = os.path.join(tmp, "rgb.tif")
        run("convert", src, "-alpha", "off", "-depth", "8", "-compress", "none", rgb)
        made = {
            "grey8.tif": ["convert", src, "-alpha", "off", "-colorspace", "gray", "-depth", "8",
                          "-compress", "none"],
            "grey16.tif": ["convert", src, "-alpha", "off", "-colorspace", "gray", "-depth", "16",
                           "-compress", "none"],
            "white_is_zero.tif": ["convert", src, "-alpha", "off", "-colorspace", "gray", "-depth", "8",
                                  "-define", "tiff:photometric=min-is-white", "-compress", "none"],
            "rgb8.tif": ["convert", src, "-alpha", "off", "-depth", "8", "-compress", "none"],
            "rgb16.tif": ["convert", src, "-alpha", "off", "-depth", "16", "-compress", "none"],
            "rgba8.tif": ["convert", src, "-depth", "8", "-compress", "none"],
            "palette_magick.tif": ["convert", src, "-alpha", "off", "-type", "palette", "-compress", "none"],
            "lzw.tif": ["convert", src, "-compress", "lzw"],
        }
        for name, cmd in made.items():
            run(*cmd, os.path.join(OUT, name))
        run("tiffcp", "-p", "separate", rgb, os.path.join(OUT, "rgb8_planar.tif"))
        run("tiffcp", "-B", "-r", "2", rgb, os.path.join(OUT, "rgb8_big_strips.tif"))
        run("tiffcp", "-t", "-w", "16", "-l", "16", rgb, os.path.join(OUT, "tiled.tif"))
        for o in (3, 6, 8):
            path = os.path.join(OUT, "rgb8_orientation%d.tif" % o)
            run("tiffcp", rgb, path)
            run("tiffset", "-s", "274", str(o), path)
        palette_tiff(os.path.join(OUT, "palette_low_bytes.tif"))
        Image.fromarray(np.ones((3, 4), np.float32), "F").save(os.path.join(OUT, "float.tif"))
        Image.open(src).convert("1").save(os.path.join(OUT, "one_bit.tif"))
        refused = ("lzw.tif", "one_bit.tif", "float.tif", "tiled.tif")
        with open(os.path.join(OUT, "expected.txt"), "w") as listing:
            for name in sorted(os.listdir(OUT)):
                if not name.endswith(".tif") or name in refused:
                    continue
                path = os.path.join(OUT, name)
                samples, (w, h) = expected_pil(path)
                if name == "rgb16.tif":
                    samples = expected_magick_rgb16(path)
                if "orientation" in name:
                    oriented = run("convert", path, "-auto-orient", "-depth", "8", "bgr:-")
                    assert oriented == samples, "PIL and ImageMagick disagree on " + name
                with open(path[:-4] + ".raw", "wb") as f:
                    f.write(samples)
                listing.write("%s %d %d\n" % (name, w, h))

        # VIFF as ImageMagick writes it: big endian, three 8-bit bands.
        path = os.path.join(VIFF_OUT, "rgb8.viff")
        run("convert", src, "-alpha", "off", "-depth", "8", path)
        with open(path[:-5] + ".raw", "wb") as f:
            f.write(run("convert", path, "-depth", "8", "bgr:-"))


if __name__ == "__main__":
    main()
