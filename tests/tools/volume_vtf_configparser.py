#!/usr/bin/python3
"""Reads a transfer-function file with Python's configparser and prints, per section in
file order, the section name and its keys as key=value, one per line. Used by
tests/volume/render/transfer_file_test.cpp to check that written files are plain INI."""
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="utf-8") as f:
    parser.read_file(f)
for section in parser.sections():
    print(f"[{section}]")
    for key, value in parser.items(section):
        print(f"{key}={value}")
