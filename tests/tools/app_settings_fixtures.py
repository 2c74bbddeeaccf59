#!/usr/bin/python3
"""Makes the settings-file fixtures of the app settings tests.

Run from the repository root:  /usr/bin/python3 tests/tools/app_settings_fixtures.py
Reads  tests/data/app/settings/settings_builtin.ini, the file the program writes with
       every setting at its built-in value (the first-write test checks it still does).
Writes settings_changed.ini: the same keys in the same order, every value moved away
       from its built-in value to another valid one (Booleans flipped, numbers moved,
       texts extended, names rotated, lists changed item by item), plus a set custom
       3D view and two start-up scripts; the program must read it and write it back
       unchanged.
Writes settings_builtin_configparser.txt and settings_changed_configparser.txt: what
       Python's configparser reads from those files, one "section<TAB>key<TAB>value"
       line per value in file order.
"""
import configparser
import pathlib
import re

DATA = pathlib.Path(__file__).resolve().parent.parent / "data" / "app" / "settings"
SHAPES = ["Cross", "Square", "Circle", "Diamond", "Triangle", "InvTriangle", "Dot"]
INT = re.compile(r"^-?\d+$")
FLOAT = re.compile(r"^-?\d+\.\d+$")

SPECIAL = {
    ("General", "Version"): None,  # written from the running program
    ("General", "Language"): None,  # written from the language chosen at start
    ("General", "Log"): None,  # every save turns the log off
    ("General", "Update Check Date"): "2024-02-29",
    ("General", "Morvane Rect"): "10 20 800 600",
    ("General", "Window 3D Custom Views"): "5 6",
    ("General", "Window Digitize"): "7 8",
    ("General", "Auto Edge Lock"): "1",  # one of the three modes
    ("View", "Deviation from Mean"): "1",  # one of the three choices
    ("Print", "Deviation from Mean"): "1",  # one of the three choices
    ("OLE", "Excel Col"): "2",  # cells start at column and row 1
    ("OLE", "Excel Row"): "2",
    ("Digitizer", "Digitizer"): "Numonics JOE",
    ("ExtAnalysis", "Sections"): "4,1,3",
    ("Styles", "Style 1"): '"Lucida Console" 10 Fixed "Bold Underline" 255 Right 1 2 3 0 0 0',
    ("Styles", "Style 2"): "Serif 13 Variable StrikeOut 65280 Left 4 5 6 1 1 2",
    ("Styles", "Style 3"): '"Times New Roman" 19 Default Normal 1 Left 0 0 0 1 1 0',
}
CUSTOM_VIEW = ("3D View", "Custom View 3", "0.5 0.5 0.75 0 1 0 1 0 0 10 20 30 1 2 3 250 1.5")
STARTUP_SCRIPTS = [("Script 0", "/home/user/scripts/first.mvs"), ("Script 1", "second.mvs")]


def moved_number(text):
    if INT.match(text):
        value = int(text)
        if value in (0, 1):
            return str(1 - value)
        return str(value - 1 if value >= 16777215 else value + 1)
    return f"{float(text) + 0.25:.6f}".rstrip("0").rstrip(".")


def moved(section, key, value):
    if (section, key) in SPECIAL:
        return value if SPECIAL[(section, key)] is None else SPECIAL[(section, key)]
    if section == "Styles":
        return value.rsplit(" ", 1)[0] + " 2"  # another character set
    if value in SHAPES:
        return SHAPES[(SHAPES.index(value) + 1) % len(SHAPES)]
    if value.startswith('"'):
        return re.sub(r'"([^"]*)"', r'"Z\1"', value)
    if "," in value and all(INT.match(p) for p in value.split(",")):
        return ",".join(str(int(p) + 1) for p in value.split(","))
    parts = value.split(" ")
    if value and all(INT.match(p) or FLOAT.match(p) for p in parts):
        if len(parts) == 1:
            return moved_number(value)
        return " ".join(str(int(p) + 1) if INT.match(p) else moved_number(p) for p in parts)
    return value + " x" if value else "e"


def change(lines):
    out, section = [], None
    for line in lines:
        if line.startswith("["):
            if section == "3D View":
                out.insert(len(out) - 1, f"{CUSTOM_VIEW[1]}={CUSTOM_VIEW[2]}")
            section = line[1:-1]
            out.append(line)
        elif "=" in line:
            key, value = line.split("=", 1)
            out.append(f"{key}={moved(section, key, value)}")
        else:
            out.append(line)
    out.append("")
    out.append("[Startup Scripts]")
    out.extend(f"{k}={v}" for k, v in STARTUP_SCRIPTS)
    return out


def dump(name):
    parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
    parser.optionxform = str
    with open(DATA / name, encoding="utf-8", newline=None) as f:
        parser.read_file(f)
    with open(DATA / name.replace(".ini", "_configparser.txt"), "w", encoding="utf-8", newline="\n") as f:
        for section in parser.sections():
            for key, value in parser.items(section, raw=True):
                f.write(f"{section}\t{key}\t{value}\n")


builtin = (DATA / "settings_builtin.ini").read_text(encoding="utf-8").split("\n")
if builtin and builtin[-1] == "":
    builtin.pop()
(DATA / "settings_changed.ini").write_text("\n".join(change(builtin)) + "\n", encoding="utf-8")
dump("settings_builtin.ini")
dump("settings_changed.ini")
