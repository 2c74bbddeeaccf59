#!/usr/bin/python3
"""Saves what Python's configparser reads from the reviewed INI round-trip output.

Run from the repository root:  /usr/bin/python3 tests/tools/platform_ini_configparser.py
Reads  tests/data/platform/ini_expected.ini
Writes tests/data/platform/ini_expected_configparser.txt, one "section<TAB>key<TAB>value"
line per value in file order, the form the platform tests compare with. A line without
"=" is no value for our reader either, so such keys (value None) are left out.
"""
import configparser
import pathlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "data" / "platform"

parser = configparser.ConfigParser(interpolation=None, strict=True, allow_no_value=True)
parser.optionxform = str  # keep the keys' letter case
with open(DATA / "ini_expected.ini", encoding="utf-8", newline=None) as f:
    parser.read_file(f)

lines = []
for section in parser.sections():
    for key, value in parser.items(section, raw=True):
        if value is None:
            continue
        lines.append(f"{section}\t{key}\t{value}\n")
with open(DATA / "ini_expected_configparser.txt", "w", encoding="utf-8", newline="\n") as f:
    f.writelines(lines)
