#!/usr/bin/python3
"""Synthetic CR2 fixtures of the camera-raw reader.

No camera file may be used, so the container, the maker note and the sliced
lossless-JPEG sensor data are written here, following the layout the reader documents.
The sensor field is flat per colour over a darker masked border, so the expected result
has a closed form (see the test). Also written: a two-component raw stream for the slice
layout, and containers lacking the white balance or with a zero green level.

Run from the repository root: /usr/bin/python3 tests/tools/image_formats_cr2_fixtures.py
"""
import os
import struct

OUT = "tests/data/image/formats/cr2"


def encode(samples, components, per_line, lines, precision):
    """Lossless JPEG, predictor 1, components interleaved sample by sample, one table."""
    lengths = [2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]
    order = sorted(range(17), key=lambda i: lengths[i])
    counts = [0] * 17
    for l in lengths:
        counts[l] += 1
    codes, code, prev = {}, 0, 0
    for k, i in enumerate(order):
        if k:
            code = (code + 1) << (lengths[i] - prev)
        prev = lengths[i]
        codes[i] = (code, lengths[i])
    bits = []

    def put(v, n):
        bits.extend((v >> b) & 1 for b in range(n - 1, -1, -1))

    row = components * per_line
    pred = [1 << (precision - 1)] * components
    for n, s in enumerate(samples):
        c = n % components
        d = (s - pred[c]) % 65536
        if d >= 32768:
            d -= 65536
        cat = 0 if d == 0 else abs(d).bit_length()
        put(*codes[cat])
        if 0 < cat < 16:
            put(d if d > 0 else d + (1 << cat) - 1, cat)
        pred[c] = s
        if (n + 1) % row == 0:
            pred = list(samples[n + 1 - row:n + 1 - row + components])
    while len(bits) % 8:
        bits.append(1)
    data = bytearray()
    for i in range(0, len(bits), 8):
        byte = int("".join(map(str, bits[i:i + 8])), 2)
        data.append(byte)
        if byte == 0xFF:
            data.append(0)
    out = bytearray([0xFF, 0xD8])
    sof = bytes([precision, lines >> 8, lines & 255, per_line >> 8, per_line & 255, components])
    sof += b"".join(bytes([k + 1, 0x11, 0]) for k in range(components))
    out += bytes([0xFF, 0xC3]) + struct.pack(">H", len(sof) + 2) + sof
    dht = bytes([0x00] + counts[1:] + order)
    out += bytes([0xFF, 0xC4]) + struct.pack(">H", len(dht) + 2) + dht
    sos = bytes([components]) + b"".join(bytes([k + 1, 0x00]) for k in range(components)) + bytes([1, 0, 0])
    out += bytes([0xFF, 0xDA]) + struct.pack(">H", len(sos) + 2) + sos
    return bytes(out + data + bytes([0xFF, 0xD9]))


def site(r, c):
    return "R" if r % 2 == 0 and c % 2 == 0 else "B" if r % 2 and c % 2 else "G"


def flat_mosaic(rows, cols):
    level = {"R": 1500, "G": 3000, "B": 1200}
    return [[991 + (0 if c <= 10 else level[site(r, c)]) for c in range(cols)] for r in range(rows)]


def container(jpeg, slices, balance, borders, order="<"):
    """II container ("MM" for order ">"): IFD0 (size, make, model, Exif pointer), Exif
    (focal length, maker note), maker note (sensor borders, colour data), raw IFD (strip,
    slices). A single SHORT sits in the first two bytes of its value field."""
    blobs = bytearray()
    base = 16

    def blob(data):
        at = base + len(blobs)
        blobs.extend(data)
        if len(blobs) % 2:
            blobs.append(0)
        return at

    def directory(entries):
        data = struct.pack(order + "H", len(entries))
        for tag, typ, count, value in entries:
            data += struct.pack(order + "HHI", tag, typ, count)
            data += struct.pack(order + "HH", value, 0) if typ == 3 and count == 1 else struct.pack(order + "I", value)
        return blob(data + b"\0\0\0\0")

    make = blob(b"Canon\0")
    model = blob(b"Canon EOS Test\0")
    focal = blob(struct.pack(order + "II", 50, 1))
    sensor = blob(struct.pack(order + "17H", *([0] * 5 + list(borders) + [0] * 8)))
    entries = [(0x00E0, 3, 17, sensor)]
    if balance is not None:
        colour = blob(b"\0" * 126 + struct.pack(order + "4H", *balance))
        entries.append((0x4001, 3, 67, colour))
    maker = directory(entries)
    exif = directory([(37386, 5, 1, focal), (37500, 7, 64, maker)])
    ifd0 = directory([(256, 3, 1, 24), (257, 3, 1, 1004), (271, 2, 6, make), (272, 2, 15, model),
                      (34665, 4, 1, exif)])
    strip = blob(jpeg)
    slice_at = blob(struct.pack(order + "3H", *slices))
    raw = directory([(259, 3, 1, 6), (273, 4, 1, strip), (279, 4, 1, len(jpeg)), (50752, 3, 3, slice_at)])
    mark = b"II*\0" if order == "<" else b"MM\0*"
    # Bytes 8 to 11 are not checked: the big-endian file holds other ones there.
    version = b"CR\x02\0" if order == "<" else b"\xAB\xCD\xEF\x01"
    header = mark + struct.pack(order + "I", ifd0) + version + struct.pack(order + "I", raw)
    return header + bytes(blobs)


def main():
    os.makedirs(OUT, exist_ok=True)
    rows, cols = 1004, 24
    mosaic = flat_mosaic(rows, cols)
    slices = (1, 12, 12)
    samples = [mosaic[r][c] for m in range(2) for r in range(rows) for c in range(12 * m, 12 * m + 12)]
    jpeg = encode(samples, 4, cols // 4, rows, 14)
    borders = (13, 6, 20, 996)
    balance = (2100, 1024, 1030, 1500)
    files = {"flat.cr2": container(jpeg, slices, balance, borders),
             "no_balance.cr2": container(jpeg, slices, None, borders),
             "zero_green.cr2": container(jpeg, slices, (2100, 0, 1030, 1500), borders),
             "flat_mm.cr2": container(jpeg, slices, balance, borders, ">")}
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    # Two components, 2 samples per line, 2 lines: samples 0..7 in decoding order.
    with open(os.path.join(OUT, "two_components.jpg"), "wb") as f:
        f.write(encode([10, 20, 30, 40, 50, 60, 70, 80], 2, 2, 2, 12))


if __name__ == "__main__":
    main()
