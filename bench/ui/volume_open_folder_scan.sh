#!/usr/bin/env bash
# Times the header pass of the volume-open window (and the build after it) over a folder
# of generated DICOM slices, 512 x 512 of 16 bits, explicit VR little endian: three runs
# with the files in the page cache, three with them evicted from it first
# (posix_fadvise DONTNEED), so the second set reads from the disk. Prints
# volume_open_bench's line for each run, with the bytes the header pass read.
# Usage, from the source root after building: bench/ui/volume_open_folder_scan.sh
# [bench program] [number of slices]. Needs only /usr/bin/python3; the folder is made
# under the build folder, on the disk (a tmpfs /tmp cannot be evicted).
set -euo pipefail
bench=${1:-build/bench/volume_open_bench}
count=${2:-300}
tmp=$(mktemp -d "$(dirname "$bench")/scan.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 - "$tmp" "$count" <<'PY'
import struct
import sys

folder, count = sys.argv[1], int(sys.argv[2])


def element(group, elem, vr, value):
    if len(value) % 2:
        value += b"\0" if vr in (b"UI", b"OB") else b" "
    if vr in (b"OB", b"OW", b"SQ", b"UN", b"UT"):
        return struct.pack("<HH2sHI", group, elem, vr, 0, len(value)) + value
    return struct.pack("<HH2sH", group, elem, vr, len(value)) + value


def text(s):
    return s.encode("ascii")


series = "1.2.826.0.1.3680043.2.77.1"
row = bytes(range(256)) * 4
for k in range(count):
    instance = f"{series}.{k + 1}"
    meta = (element(2, 1, b"OB", b"\0\1") + element(2, 2, b"UI", text("1.2.840.10008.5.1.4.1.1.2"))
            + element(2, 3, b"UI", text(instance)) + element(2, 0x10, b"UI", text("1.2.840.10008.1.2.1")))
    body = b"".join([
        element(8, 0x16, b"UI", text("1.2.840.10008.5.1.4.1.1.2")),
        element(8, 0x18, b"UI", text(instance)),
        element(8, 0x60, b"CS", b"CT"),
        element(8, 0x103E, b"LO", b"scan"),
        element(0x10, 0x10, b"PN", b"Bench"),
        element(0x10, 0x20, b"LO", b"B1"),
        element(0x18, 0x50, b"DS", b"0.5"),
        element(0x20, 0xD, b"UI", text("1.2.826.0.1.3680043.2.77")),
        element(0x20, 0xE, b"UI", text(series)),
        element(0x20, 0x13, b"IS", text(str(k + 1))),
        element(0x20, 0x32, b"DS", text(f"0\\0\\{0.5 * k}")),
        element(0x20, 0x37, b"DS", b"1\\0\\0\\0\\1\\0"),
        element(0x28, 2, b"US", struct.pack("<H", 1)),
        element(0x28, 4, b"CS", b"MONOCHROME2"),
        element(0x28, 0x10, b"US", struct.pack("<H", 512)),
        element(0x28, 0x11, b"US", struct.pack("<H", 512)),
        element(0x28, 0x30, b"DS", b"0.4\\0.4"),
        element(0x28, 0x100, b"US", struct.pack("<H", 16)),
        element(0x28, 0x101, b"US", struct.pack("<H", 12)),
        element(0x28, 0x102, b"US", struct.pack("<H", 11)),
        element(0x28, 0x103, b"US", struct.pack("<H", 0)),
        element(0x7FE0, 0x10, b"OW", row * 512),
    ])
    with open(f"{folder}/s{(k * 7919) % count:04d}.dcm", "wb") as f:
        f.write(b"\0" * 128 + b"DICM" + element(2, 0, b"UL", struct.pack("<I", len(meta))) + meta + body)
PY
evict() {
  /usr/bin/python3 -c '
import os, sys
for name in os.listdir(sys.argv[1]):
    fd = os.open(os.path.join(sys.argv[1], name), os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)' "$tmp"
}
sync
"$bench" "$tmp" >/dev/null  # fills the page cache
for mode in cached evicted; do
  for _ in 1 2 3; do
    if [ "$mode" = evicted ]; then evict; fi
    echo "$mode: $("$bench" "$tmp")"
  done
done
