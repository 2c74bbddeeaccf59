#!/usr/bin/python3
"""DICOM fixtures of the image file readers, made with pydicom and dcmtk.

From a few small source images pydicom writes, dcmtk makes the implicit, explicit and
big-endian copies (dcmconv) and the lossless-JPEG copies (dcmcjpeg, both lossless
processes, with and without an offset table), baseline JPEG, JPEG-LS and RLE copies that
the reader must refuse, and a DICOMDIR (dcmmkdir). The expected samples of every copy
are what pydicom reads from dcmdjpeg's decompressed file, converted to the reader's
layout (unsigned samples, signed ones offset by half the range, colour as blue, green,
red). A lossless-JPEG stream with restart markers is written here (dcmtk cannot make
one) and checked against dcmdjpeg before it is saved.

Run from the repository root: /usr/bin/python3 tests/tools/image_formats_dicom_fixtures.py
"""
import os
import shutil
import subprocess
import tempfile

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

OUT = "tests/data/image/formats/dicom"
SC = "1.2.840.10008.5.1.4.1.1.7"  # secondary capture
CT = "1.2.840.10008.5.1.4.1.1.2"


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def base(rows, cols, sop=CT):
    ds = Dataset()
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop
    meta.MediaStorageSOPInstanceUID = generate_uid(entropy_srcs=[str(rows), str(cols), sop])
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.file_meta = meta
    ds.SOPClassUID = sop
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = "1.2.3.4.5.6"
    ds.SeriesInstanceUID = "1.2.3.4.5.6.7"
    ds.Modality = "CT" if sop == CT else "OT"
    ds.Rows, ds.Columns = rows, cols
    return ds


def save(ds, name):
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(name, write_like_original=False)


def ct_image(path):
    """A signed 12-bit CT slice with patient data, window, rescale and placement."""
    rng = np.random.default_rng(7)
    rows, cols = 20, 24
    y, x = np.mgrid[0:rows, 0:cols]
    pixels = (x * 70 - y * 40 - 900 + rng.integers(-60, 60, (rows, cols))).astype(np.int16)
    ds = base(rows, cols)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.PatientName = "M\u00fcller^Anna"
    ds.PatientID = "P-0042"
    ds.PatientSex = "F"
    ds.PatientBirthDate = "19800229"
    ds.AcquisitionDate = "20240131"
    ds.StudyDescription = "Head"
    ds.SeriesDescription = "Axial"
    ds.InstanceNumber = 7
    ds.SliceThickness = "1.25"
    ds.PixelSpacing = ["0.5", "0.25"]
    ds.ImagePositionPatient = ["-12.5", "30", "7.75"]
    ds.ImageOrientationPatient = ["0", "1", "0", "0", "0", "-1"]
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 1
    ds.WindowCenter, ds.WindowWidth = "40", "400"
    ds.RescaleIntercept, ds.RescaleSlope = "-1024", "1"
    ds.PixelData = pixels.tobytes()
    save(ds, path)


def grey8_mono1(path):
    ds = base(4, 6, SC)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME1"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.WindowCenter, ds.WindowWidth = "100", "50"
    ds.PixelData = (np.arange(24, dtype=np.uint8) * 10).tobytes()
    save(ds, path)


def rgb8(path, planar):
    rows, cols = 5, 7
    y, x = np.mgrid[0:rows, 0:cols]
    rgb = np.stack([x * 30, y * 50, (x + y) * 15 + 3], axis=-1).astype(np.uint8)
    ds = base(rows, cols, SC)
    ds.SamplesPerPixel = 3
    ds.PhotometricInterpretation = "RGB"
    ds.PlanarConfiguration = planar
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    data = rgb.transpose(2, 0, 1) if planar else rgb
    ds.PixelData = np.ascontiguousarray(data).tobytes()
    save(ds, path)


def multiframe16(path):
    """Three unsigned 16-bit frames (an image of 12 bits stored, high bit 11)."""
    frames, rows, cols = 3, 6, 8
    f, y, x = np.mgrid[0:frames, 0:rows, 0:cols]
    pixels = (f * 1000 + y * 300 + x * 17 + 5).astype(np.uint16)
    ds = base(rows, cols)
    ds.NumberOfFrames = frames
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = pixels.tobytes()
    save(ds, path)


def enhanced_ct(path):
    """Three frames with per-frame positions, a shared orientation and pixel measures."""
    frames, rows, cols = 3, 4, 5
    ds = base(rows, cols, "1.2.840.10008.5.1.4.1.1.2.1")
    ds.NumberOfFrames = frames
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
    shared = Dataset()
    orientation = Dataset()
    orientation.ImageOrientationPatient = ["1", "0", "0", "0", "0", "-1"]
    shared.PlaneOrientationSequence = [orientation]
    measures = Dataset()
    measures.PixelSpacing = ["0.7", "0.6"]
    measures.SliceThickness = "2.5"
    shared.PixelMeasuresSequence = [measures]
    ds.SharedFunctionalGroupsSequence = [shared]
    per_frame = []
    for k in range(frames):
        item = Dataset()
        position = Dataset()
        position.ImagePositionPatient = ["0", str(10 * k), "-5"]
        item.PlanePositionSequence = [position]
        content = Dataset()
        content.StackID = "1"
        content.InStackPositionNumber = k + 1
        item.FrameContentSequence = [content]
        per_frame.append(item)
    ds.PerFrameFunctionalGroupsSequence = per_frame
    ds.PixelData = (np.arange(frames * rows * cols, dtype=np.uint16) * 100).tobytes()
    save(ds, path)


def expected_samples(ds, frame=0):
    """The reader's layout of one frame, from pydicom's pixel array."""
    a = ds.pixel_array
    if int(getattr(ds, "NumberOfFrames", 1)) > 1:
        a = a[frame]
    out_bytes = (ds.BitsStored + 7) // 8
    if ds.PhotometricInterpretation == "RGB":
        return np.ascontiguousarray(a[..., ::-1]).astype(np.uint8).tobytes()
    a = a.astype(np.int64)
    if ds.PixelRepresentation == 1:
        a = a + (128 if out_bytes == 1 else 32768)
    elif ds.PhotometricInterpretation == "MONOCHROME1":
        a = (255 if ds.BitsAllocated == 8 else 65535) - a
    return a.astype(np.uint8 if out_bytes == 1 else "<u2").tobytes()


def decompressed(path, tmp):
    plain = os.path.join(tmp, "plain.dcm")
    run("dcmdjpeg", path, plain)
    return pydicom.dcmread(plain)


# A lossless-JPEG stream with a restart interval, written here for want of an encoder
# that makes one: predictor 1, Huffman table of categories 0..16.
def encode_lossless_with_restarts(samples, precision, rows_per_interval):
    h, w = samples.shape
    cats = list(range(17))
    lengths = [2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]
    counts = [0] * 17
    for l in lengths:
        counts[l] += 1
    codes, code, prev = {}, 0, 0
    order = sorted(range(17), key=lambda i: lengths[i])
    for k, i in enumerate(order):
        l = lengths[i]
        if k:
            code = (code + 1) << (l - prev)
        prev = l
        codes[cats[i]] = (code, l)
    bits = []

    def put(v, n):
        for b in range(n - 1, -1, -1):
            bits.append((v >> b) & 1)

    def flush(out):
        while len(bits) % 8:
            bits.append(1)
        for i in range(0, len(bits), 8):
            byte = int("".join(map(str, bits[i:i + 8])), 2)
            out.append(byte)
            if byte == 0xFF:
                out.append(0)
        bits.clear()

    data = bytearray()
    restart = 0
    for y in range(h):
        first = y % rows_per_interval == 0
        if first and y:
            flush(data)
            data += bytes([0xFF, 0xD0 + restart % 8])
            restart += 1
        for x in range(w):
            if x == 0:
                pred = (1 << (precision - 1)) if first else int(samples[y - 1, 0])
            else:
                pred = int(samples[y, x - 1])
            d = (int(samples[y, x]) - pred) % 65536
            if d >= 32768:
                d -= 65536
            cat = 0 if d == 0 else int(abs(d)).bit_length()
            c, l = codes[cat]
            put(c, l)
            if cat and cat < 16:
                put(d if d > 0 else d + (1 << cat) - 1, cat)
    flush(data)
    out = bytearray([0xFF, 0xD8])
    out += bytes([0xFF, 0xC3, 0, 11, precision, h >> 8, h & 255, w >> 8, w & 255, 1, 1, 0x11, 0])
    dht = bytes([0x00] + counts[1:] + [cats[i] for i in order])
    out += bytes([0xFF, 0xC4, (len(dht) + 2) >> 8, (len(dht) + 2) & 255]) + dht
    interval = rows_per_interval * w
    out += bytes([0xFF, 0xDD, 0, 4, interval >> 8, interval & 255])
    out += bytes([0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 0, 0])
    out += data + bytes([0xFF, 0xD9])
    return bytes(out)


def restart_fixture(tmp):
    rng = np.random.default_rng(3)
    samples = (rng.integers(0, 4096, (9, 10))).astype(np.uint16)
    jpeg = encode_lossless_with_restarts(samples, 12, 2)
    ds = base(9, 10)
    ds.file_meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.70"
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = pydicom.encaps.encapsulate([jpeg])
    ds["PixelData"].VR = "OB"
    ds.is_little_endian, ds.is_implicit_VR = True, False
    path = os.path.join(OUT, "restart_markers.dcm")
    ds.save_as(path, write_like_original=False)
    ref = decompressed(path, tmp)
    assert (ref.pixel_array == samples).all(), "dcmdjpeg disagrees with the restart stream"
    with open(os.path.join(OUT, "restart_markers.raw"), "wb") as f:
        f.write(expected_samples(ref))


def dicomdir_fixture(tmp):
    """One patient, one study, two series of three images each."""
    root = os.path.join(tmp, "medium")
    os.makedirs(os.path.join(root, "IMAGES"))
    for s in range(2):
        for i in range(3):
            ds = base(2, 2, SC)
            ds.PatientName, ds.PatientID = "Doe^Jane", "ID1"
            ds.StudyDate, ds.StudyTime, ds.StudyID, ds.AccessionNumber = "20240101", "1200", "1", ""
            ds.StudyDescription = "Study A"
            ds.SeriesDescription = "Series %d" % (s + 1)
            ds.SeriesInstanceUID = "1.2.3.4.5.6.%d" % (s + 10)
            ds.SeriesNumber, ds.InstanceNumber = s + 1, i + 1
            ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = "1.2.3.9.%d.%d" % (s, i)
            ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
            ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
            ds.PixelData = bytes([s * 10 + i] * 4)
            save(ds, os.path.join(root, "IMAGES", "S%dI%d" % (s, i)))
    subprocess.run(["dcmmkdir", "--recurse", "+id", root, "+D", os.path.join(root, "DICOMDIR"),
                    "IMAGES"], check=True, cwd=root, stdout=subprocess.DEVNULL)
    shutil.copy(os.path.join(root, "DICOMDIR"), os.path.join(OUT, "DICOMDIR"))
    # The expected tree, from pydicom's reading of the records.
    dd = pydicom.dcmread(os.path.join(root, "DICOMDIR"))
    lines = []

    def walk(record, depth):
        while record is not None:
            file_id = "\\".join(record.ReferencedFileID) if "ReferencedFileID" in record else ""
            lines.append("%s%s|%s" % ("  " * depth, record.DirectoryRecordType, file_id))
            if "OffsetOfReferencedLowerLevelDirectoryEntity" in record and \
                    record.OffsetOfReferencedLowerLevelDirectoryEntity:
                walk(by_offset[record.OffsetOfReferencedLowerLevelDirectoryEntity], depth + 1)
            nxt = record.OffsetOfTheNextDirectoryRecord
            record = by_offset[nxt] if nxt else None

    by_offset = {r.seq_item_tell: r for r in dd.DirectoryRecordSequence}
    walk(by_offset[dd.OffsetOfTheFirstDirectoryRecordOfTheRootDirectoryEntity], 0)
    with open(os.path.join(OUT, "DICOMDIR.tree"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        sources = {
            "ct": ct_image,
            "mono1": grey8_mono1,
            "rgb": lambda p: rgb8(p, 0),
            "rgb_planar": lambda p: rgb8(p, 1),
            "frames": multiframe16,
            "enhanced": enhanced_ct,
        }
        for name, make in sources.items():
            src = os.path.join(tmp, name + ".dcm")
            make(src)
            copies = {
                name + "_explicit.dcm": ["dcmconv", "+te", src],
                name + "_implicit.dcm": ["dcmconv", "+ti", src],
                name + "_big.dcm": ["dcmconv", "+tb", src],
            }
            if name == "enhanced":
                copies = {name + "_implicit.dcm": ["dcmconv", "+ti", src],
                          name + "_big.dcm": ["dcmconv", "+tb", src]}
            if name in ("ct", "frames", "mono1"):
                copies[name + "_jpeg_sv1.dcm"] = ["dcmcjpeg", "+e1", src]
                copies[name + "_jpeg_sv6.dcm"] = ["dcmcjpeg", "+el", "+sv", "6", src]
            if name == "frames":
                copies[name + "_jpeg_no_table.dcm"] = ["dcmcjpeg", "+e1", "-ot", src]
                copies[name + "_jpeg_sv5_pt2.dcm"] = ["dcmcjpeg", "+el", "+sv", "5", "+pt", "2", src]
            if name == "mono1":
                copies[name + "_jpeg_baseline.dcm"] = ["dcmcjpeg", "+eb", src]
                copies[name + "_jpegls.dcm"] = ["dcmcjpls", src]
                copies[name + "_rle.dcm"] = ["dcmcrle", src]
            for out, cmd in copies.items():
                path = os.path.join(OUT, out)
                run(*cmd, path)
                if "baseline" in out or "jpegls" in out or "rle" in out:
                    continue
                ref = decompressed(path, tmp)
                frames = int(getattr(ref, "NumberOfFrames", 1))
                with open(path[:-4] + ".raw", "wb") as f:
                    f.write(b"".join(expected_samples(ref, k) for k in range(frames)))
        restart_fixture(tmp)
        dicomdir_fixture(tmp)


if __name__ == "__main__":
    main()
