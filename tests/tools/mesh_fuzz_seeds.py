#!/usr/bin/env python3
"""Writes the hand-made seeds of the mesh and point-cloud reader fuzzers into
tests/data/mesh/fuzz/seeds: a tetrahedron in the formats no outside tool writes (SUR, WRL,
TSB, OPM, TR0), a VIFF depth image and an OBJ with its material file (after the line
"#@mtl", which the OBJ fuzzer writes as "m.mtl"). The byte layouts are those of the readers' tests. Run from the
repository root: /usr/bin/python3 tests/tools/mesh_fuzz_seeds.py"""
import pathlib
import struct

OUT = pathlib.Path("tests/data/mesh/fuzz/seeds")
PTS = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)]
TRIS = [(0, 2, 1), (0, 1, 3), (1, 2, 3), (0, 3, 2)]


def sur():
    s = "points {\r\n" + "".join("{ %.3f  %.3f  %.3f}\r\n" % p for p in PTS)
    s += "}\r\nfaces {\r\n" + "".join("{%d %d %d}\r\n" % t for t in TRIS) + "}\r\n"
    return s.encode()


def wrl():
    s = "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet {\ncoord Coordinate {\npoint [\n"
    s += ",\n".join("%g %g %g" % p for p in PTS) + "\n]\n}\ncoordIndex [\n"
    s += ",\n".join("%d, %d, %d, -1" % t for t in TRIS) + "\n]\n} }\n"
    return s.encode()


def obj():
    s = "mtllib m.mtl\nusemtl skin\n" + "".join("v %g %g %g\n" % p for p in PTS)
    s += "vt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
    s += "".join("f %d/%d/1 %d/%d/1 %d/%d/1\n" % (a + 1, 1, b + 1, 2, c + 1, 3) for a, b, c in TRIS)
    s += "\n#@mtl\nnewmtl skin\nKa 0.2 0.2 0.2\nKd 0.8 0.5 0.4\nmap_Kd skin.png\n"
    return s.encode()


def tsb():
    s = b"TS" + struct.pack("<i", 3) + b"abc"

    def records(offset):
        out = b""
        for t in TRIS:
            out += bytes([3]) + b"".join(struct.pack("<H", (i + offset) % 4 if offset else i) for i in t)
        return out

    s += struct.pack("<I", 4) + records(0) + struct.pack("<I", 4) + records(1)
    s += struct.pack("<I", 4) + struct.pack("<8f", 0, 0, 1, 0, 0, 1, 1, 1)
    s += struct.pack("<I", 4) + struct.pack("<12f", *[c for p in PTS for c in p])
    s += b"\0" + struct.pack("<II", 1, 2) + b"RGBRGB"
    return s


def opm():
    s = struct.pack("<iii", 4, 4, 0) + b"".join(struct.pack("<3f", *p) for p in PTS)
    return s + b"".join(struct.pack("<3i", *t) for t in TRIS)


def tr0():
    s = struct.pack("<ii", 0, 4) + b"".join(struct.pack("<6f", *p, 0, 0, 1) for p in PTS)
    return s + struct.pack("<i", 4) + b"".join(struct.pack("<4i", *t, 0) for t in TRIS)


def viff():
    """A 3 x 3 depth image of 16-bit samples (storage type 2), one pixel without depth."""
    h = bytearray(1024)
    h[0], h[1], h[4] = 0xAB, 1, 8
    struct.pack_into("<II", h, 520, 3, 3)
    struct.pack_into("<ff", h, 540, 0.001, 0.001)
    struct.pack_into("<II", h, 560, 1, 2)
    return bytes(h) + struct.pack("<9H", 900, 1000, 1100, 1000, 1000, 1000, 1200, 0, 1000)


OUT.mkdir(parents=True, exist_ok=True)
for name, data in [("tetra.sur", sur()), ("tetra.wrl", wrl()), ("tetra.obj", obj()), ("tetra.tsb", tsb()),
                   ("tetra.opm", opm()), ("tetra.tr0", tr0()),
                   ("depth.viff", viff())]:
    (OUT / name).write_bytes(data)
