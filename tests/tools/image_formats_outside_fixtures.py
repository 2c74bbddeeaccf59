#!/usr/bin/python3
"""Fixtures from files of public DICOM and TIFF test collections and from files made by
other writers (dcmtk, GDCM, libtiff, tifffile, ImageMagick), each showing a layout the
image file readers once misread.

The files are copied from the folder given as the argument into
tests/data/image/formats/outside/ under short names. The expected samples come from the
reference tools, converted to the reader's layout (grey samples, signed ones offset by
half the range and MONOCHROME1 inverted, colour as blue, green, red, 16-bit little
endian): DICOM from pydicom on dcmtk's dcmdjpeg output, TIFF from tifffile (checked
against ImageMagick, palette images against PIL), VIFF from ImageMagick. Large images keep every step-th row and
column only; expected.txt lists "file frame step" per expectation. The DICOMDIR's tree
comes from pydicom's reading of its records.

Run from the repository root:
  /usr/bin/python3 tests/tools/image_formats_outside_fixtures.py FOLDER_OF_THE_FILES
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import pydicom
import tifffile
from PIL import Image

OUT = "tests/data/image/formats/outside"

# source name prefix -> fixture name, frames to expect (0 = refused), grid step
FILES = {
    "R01_": ("jpeg_one_frame_fragments.dcm", 1, 1),
    "R02_": ("palette_big_endian.tif", 1, 4),
    "R03_": ("palette_map_beyond_64k.tif", 1, 8),
    "R03b_": ("palette_map_beyond_64k_big_endian.tif", 1, 8),
    "R04_": ("rgb16_format_per_sample.tif", 1, 4),
    "R04b_": ("rgb8_format_per_sample.tif", 1, 1),
    "R05_": ("meta_without_group_length.dcm", 1, 1),
    "R06_": ("jpeg_offset_table_off.dcm", 4, 8),
    "R07_": ("fill_order_2.tif", 1, 1),
    "R08_": ("colour_map.viff", 1, 4),
    "R09_": ("mono1_signed.dcm", 1, 2),
    "R09b_": ("mono1_unsigned.dcm", 1, 2),
    "R10_": ("bigtiff.tif", 0, 1),
    "R11_": ("DICOMDIR_other_roots", 0, 1),
    "R12_": ("enhanced_more_items_than_frames.dcm", 1, 4),
}


def run(*args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout


def dicom_frames(path, tmp):
    plain = os.path.join(tmp, "plain.dcm")
    ds = pydicom.dcmread(path)
    if ds.file_meta.TransferSyntaxUID.is_compressed:
        run("dcmdjpeg", path, plain)
        ds = pydicom.dcmread(plain)
    a = ds.pixel_array
    frames = int(getattr(ds, "NumberOfFrames", 1) or 1)
    if frames == 1:
        a = a[np.newaxis]
    out_bytes = (ds.BitsStored + 7) // 8
    a = a.astype(np.int64)
    if ds.BitsAllocated == 1:
        a = a * 255
    top = 255 if out_bytes == 1 and ds.BitsAllocated <= 8 else 65535
    if ds.PixelRepresentation == 1:
        a = a + (128 if out_bytes == 1 else 32768)
        top = 255 if out_bytes == 1 else 65535
    if ds.PhotometricInterpretation == "MONOCHROME1":
        a = top - a
    return [f.astype(np.uint8 if out_bytes == 1 else "<u2") for f in a]


def tiff_pixels(path):
    with tifffile.TiffFile(path) as t:
        page = t.pages[0]
        a = page.asarray()
        if page.photometric == tifffile.PHOTOMETRIC.PALETTE:
            cmap = page.colormap
            a = cmap[:, a].transpose(1, 2, 0)
            if a.dtype == np.uint16 and page.bitspersample == 8:
                a = (a >> 8).astype(np.uint8)
        if a.ndim == 3:
            a = a[..., 2::-1]
        palette = page.photometric == tifffile.PHOTOMETRIC.PALETTE
    if palette:
        # PIL keeps the high byte of 16-bit map entries, as the reader does.
        other = np.asarray(Image.open(path).convert("RGB"))[..., ::-1].tobytes()
    else:
        other = run("convert", path, "-depth", str(a.itemsize * 8), "-endian", "LSB",
                    ("bgr:-" if a.ndim == 3 else "gray:-"))
    assert other == np.ascontiguousarray(a).astype("<u%d" % a.itemsize).tobytes(), \
        "the reference tools disagree on " + path
    return [a]


def viff_pixels(path):
    info = run("identify", "-format", "%w %h", path).split()
    w, h = int(info[0]), int(info[1])
    raw = run("convert", path, "-depth", "8", "bgr:-")
    return [np.frombuffer(raw, np.uint8).reshape(h, w, 3)]


def dicomdir_tree(path):
    """Indented "TYPE|file ID" lines, walked from the records no record links to."""
    dd = pydicom.dcmread(path)
    by_offset = {r.seq_item_tell: r for r in dd.DirectoryRecordSequence}
    linked = set()
    for r in by_offset.values():
        linked.add(r.OffsetOfTheNextDirectoryRecord)
        linked.add(r.OffsetOfReferencedLowerLevelDirectoryEntity)
    root = next(o for o in by_offset if o not in linked)
    lines = []

    def walk(offset, depth):
        while offset:
            record = by_offset[offset]
            file_id = "\\".join(record.ReferencedFileID) if "ReferencedFileID" in record else ""
            lines.append("%s%s|%s" % ("  " * depth, record.DirectoryRecordType, file_id))
            walk(record.OffsetOfReferencedLowerLevelDirectoryEntity, depth + 1)
            offset = record.OffsetOfTheNextDirectoryRecord

    walk(root, 0)
    assert len(lines) == len(by_offset), "records outside the tree"
    return "\n".join(lines) + "\n"


def main():
    source = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    listing = []
    with tempfile.TemporaryDirectory() as tmp:
        for prefix, (name, frames, step) in FILES.items():
            found = glob.glob(os.path.join(source, prefix + "*"))
            assert len(found) == 1, prefix
            path = os.path.join(OUT, name)
            shutil.copyfile(found[0], path)
            if name.startswith("DICOMDIR"):
                with open(path + ".tree", "w") as f:
                    f.write(dicomdir_tree(path))
                continue
            if frames == 0:
                continue
            if name.endswith(".dcm"):
                pixels = dicom_frames(path, tmp)
            elif name.endswith(".tif"):
                pixels = tiff_pixels(path)
            else:
                pixels = viff_pixels(path)
            assert len(pixels) == frames, name
            for k, a in enumerate(pixels):
                grid = np.ascontiguousarray(a[::step, ::step])
                with open("%s.frame%d.raw" % (path, k), "wb") as f:
                    f.write(grid.astype("<u%d" % grid.itemsize).tobytes())
                listing.append("%s %d %d" % (name, k, step))
    with open(os.path.join(OUT, "expected.txt"), "w") as f:
        f.write("\n".join(listing) + "\n")


if __name__ == "__main__":
    main()
