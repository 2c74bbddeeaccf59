#!/usr/bin/python3
"""Writes tests/data/ui/digitize/radiograph.png, the radiograph-like picture of the
digitizing tests: 200 x 150 grey pixels, a soft bright "bone" on a dark background
whose right border is a sharp vertical step at x = 120 (columns 0..119 bright, 120..199
dark), with a slow vertical gradient and fixed film grain so that no row is flat.
Run with /usr/bin/python3 from the repository root.
"""
import pathlib

import numpy as np
from PIL import Image

OUT = pathlib.Path("tests/data/ui/digitize")
rng = np.random.default_rng(20261214)

h, w = 150, 200
y, x = np.mgrid[0:h, 0:w]
picture = np.where(x < 120, 190.0, 50.0) + 0.1 * y
picture += rng.normal(0.0, 2.0, size=(h, w))
OUT.mkdir(parents=True, exist_ok=True)
Image.fromarray(np.clip(np.rint(picture), 0, 255).astype(np.uint8), "L").convert("RGB").save(
    OUT / "radiograph.png")
