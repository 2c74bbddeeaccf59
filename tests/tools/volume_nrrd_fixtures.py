"""Sample volumes for volume_nrrd_fixtures.sh and the values the readers must give.

Writes the raw sample blocks to argv[1] for teem-unu, writes the numpy NRRD, VOL and
RAW/DAT fixtures to argv[2], and writes argv[2]/references.txt: one line per fixture
with the voxel count, sum, minimum and maximum of the 16-bit values the volume must hold,
then the values at the probe voxels (x, y, z) listed in its first line.
"""
import gzip
import os
import sys

import numpy as np

tmp, out = sys.argv[1], sys.argv[2]
nx, ny, nz = 22, 13, 6
probes = [(0, 0, 0), (21, 12, 5), (7, 3, 2), (20, 0, 0), (19, 12, 0), (0, 5, 4)]
rng = np.random.default_rng(40)
# Arrays indexed [z, y, x] so that tobytes() gives x fastest.
u8 = rng.integers(0, 256, size=(nz, ny, nx), dtype=np.uint8)
u16 = rng.integers(0, 65536, size=(nz, ny, nx), dtype=np.uint16)
u16[0, 0, 0], u16[5, 12, 21] = 0, 65535
f32 = rng.normal(100.0, 40.0, size=(nz, ny, nx)).astype(np.float32)
s16 = rng.integers(-1000, 1000, size=(nz, ny, nx), dtype=np.int16)
u8.tofile(f"{tmp}/u8.bin")
u16.astype("<u2").tofile(f"{tmp}/u16.bin")
f32.astype("<f4").tofile(f"{tmp}/f32.bin")
s16.astype("<i2").tofile(f"{tmp}/s16.bin")

lo, hi = float(f32.min()), float(f32.max())
f32_as16 = np.clip(np.round((f32.astype(np.float64) - lo) / (hi - lo) * 65535), 0, 65535)
f32_as16 = f32_as16.astype(np.uint16)

# numpy-written NRRD: big-endian ushort behind a hand-written header with CR LF lines.
header = ("NRRD0004\r\n# written by numpy\r\ntype: unsigned short\r\ndimension: 3\r\n"
          f"sizes: {nx} {ny} {nz}\r\nendian: big\r\nencoding: gzip\r\n"
          "spacings: 0.3 0.3 0.6\r\n\r\n")
with open(f"{out}/numpy_u16_be_gzip_crlf.nrrd", "wb") as f:
    f.write(header.encode("ascii"))
    f.write(gzip.compress(u16.astype(">u2").tobytes()))

# VOL: three skipped blocks, bounds z, y, x (first, last), signed 16-bit voxels.
vol = rng.integers(-32768, 32768, size=(nz, ny, nx), dtype=np.int64).astype(np.int16)
vol[0, 0, 0], vol[5, 12, 21], vol[2, 3, 7] = -32768, 32767, 0
with open(f"{out}/numpy_i16.vol", "wb") as f:
    for block in (b"abc", b"", b"0123456789"):
        f.write(np.int32(len(block)).astype("<i4").tobytes() + block)
    f.write(np.array([3, 3 + nz - 1, 10, 10 + ny - 1, 0, nx - 1], dtype="<i4").tobytes())
    f.write(vol.astype("<i2").tobytes())
vol_as16 = (vol.astype(np.int32) + 32768).astype(np.uint16)

# RAW + DAT pair, 16-bit little-endian.
u16.astype("<u2").tofile(f"{out}/numpy_u16.raw")
with open(f"{out}/numpy_u16.dat", "w") as f:
    f.write("ObjectFileName: numpy_u16.raw\n")
    f.write(f"Resolution: {nx} {ny} {nz}\n")
    f.write("SliceThickness: 0.4 0.4 0.8\n")
    f.write("Format: USHORT\n")

refs = {
    "unu_u8_raw.nrrd": u8, "unu_u8_gzip.nrrd": u8, "unu_u8_hex.nrrd": u8,
    "unu_u16_le_raw.nrrd": u16, "unu_u16_be_raw.nrrd": u16, "unu_u16_be_gzip.nrrd": u16,
    "unu_u16_le_gzip_dirs.nrrd": u16, "unu_u16_ascii.nrrd": u16,
    "numpy_u16_be_gzip_crlf.nrrd": u16,
    "unu_f32_be_raw.nrrd": f32_as16, "unu_f32_le_gzip.nrrd": f32_as16,
    "numpy_i16.vol": vol_as16, "numpy_u16.raw": u16,
}
with open(f"{out}/references.txt", "w") as f:
    f.write("# probes " + " ".join(f"{x},{y},{z}" for x, y, z in probes) + "\n")
    for name, a in refs.items():
        values = " ".join(str(int(a[z, y, x])) for x, y, z in probes)
        f.write(f"{name} {a.size} {int(a.astype(np.int64).sum())} {int(a.min())} "
                f"{int(a.max())} {values}\n")
