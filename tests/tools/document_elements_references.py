#!/usr/bin/python3
"""Independent check of the element numbering of a stored XML template.

Walks every element's idx and every reference it holds, checks them against the list
of elements (idx consecutive from 1 in the template's list order, every reference
pointing at an existing element of a kind that slot accepts) and prints one line per
element and per reference in the order the elements list their children. The listing
is saved next to each checked template: tests/data/document/elements/every_kind_references.txt
and tests/data/document/tracing/every_kind_template_references.txt.

Usage: document_elements_references.py TEMPLATE.qxrx > LISTING.txt
"""
import sys
import xml.etree.ElementTree as ET

LIST_ORDER = ["DigPoint", "DigSnake", "DerPoint", "Area", "Drawing", "Variable", "Analysis",
              "Protocol", "Superimposition", "Orientation", "Relationship", "View", "Shape",
              "SlidingGroup"]
POINTS = {"DigPoint", "DerPoint"}
ALLOWED = {
    "point": POINTS,
    "curve": {"DigSnake"},
    "drawing": {"Drawing"},
    "variable": {"Variable"},
    "member": POINTS | {"DigSnake"},
    "outline": POINTS | {"DigSnake", "Drawing"},
    "landmark": {"DigPoint"},
    "area": {"Area"},
    "any": set(LIST_ORDER),
}


def fail(msg):
    print("error: " + msg, file=sys.stderr)
    sys.exit(1)


def numbers(text):
    return [int(t) for t in (text or "").split()]


def refs_of(e):
    """(number, slot kind) pairs in the element's child order."""
    kind = e.get("type")
    out = []
    if kind == "DigPoint":
        tp = e.find("typeParams")
        for i in range(1, 6):
            if tp is not None and tp.get("ref%d" % i):
                out.append((int(tp.get("ref%d" % i)), "any"))
        el = e.find("edgeLock")
        for a in ("dir1", "dir2"):
            out.append((int(el.get(a)), "point"))
        if e.find("hintGraphic") is not None:
            out.append((int(e.find("hintGraphic").text), "drawing"))
        rl = e.find("relocate")
        if rl is not None:
            out += [(int(rl.get("r1")), "outline"), (int(rl.get("r2")), "outline")]
        if e.find("symmetryPair") is not None:
            out.append((int(e.find("symmetryPair").text), "point"))
    elif kind == "DerPoint":
        tp = e.find("typeParams")
        for i in range(1, 6):
            if tp is not None and tp.get("ref%d" % i):
                out.append((int(tp.get("ref%d" % i)), "any"))
    elif kind in ("Superimposition", "Orientation"):
        tp = e.find("typeParams")
        for i in range(1, 5):
            if tp is not None and tp.get("ref%d" % i):
                out.append((int(tp.get("ref%d" % i)), "outline"))
        if e.find("affect") is not None:
            out.append((int(e.find("affect").get("area")), "area"))
    elif kind == "Analysis":
        out += [(n, "variable") for n in numbers(e.findtext("variables"))]
        out += [(n, "drawing") for n in numbers(e.findtext("graphics"))]
    elif kind == "View":
        out += [(n, "drawing") for n in numbers(e.findtext("graphics"))]
        out += [(n, "variable") for n in numbers(e.findtext("variables"))]
    elif kind == "DigSnake":
        if e.find("symmetryPair") is not None:
            out.append((int(e.find("symmetryPair").text), "curve"))
    elif kind in ("Area", "Protocol"):
        out += [(n, "member") for n in numbers(e.findtext("points"))]
    elif kind == "Drawing":
        out += [(n, "any") for n in numbers(e.findtext("points"))]
        out.append((int(e.find("pen").get("link")), "variable"))
        out.append((int(e.find("fill").get("link")), "variable"))
    elif kind == "Variable":
        tp = e.find("typeParams")
        for i in range(1, 7):
            if tp.get("ref%d" % i):
                out.append((abs(int(tp.get("ref%d" % i))), "any"))
        out.append((int(e.find("anchor").get("pt")), "point"))
    elif kind == "Relationship":
        out += [(n, "point") for n in numbers(e.findtext("points"))]
        p = e.find("params")
        out += [(int(p.get(a)), "point") for a in ("master", "pt1", "pt2")]
    elif kind == "Shape":
        out += [(n, "point") for n in numbers(e.findtext("points"))]
    elif kind == "SlidingGroup":
        out += [(n, "landmark") for n in numbers(e.findtext("points"))]
        out += [(n, "curve") for n in numbers(e.findtext("curves"))]
    return out


def main():
    root = ET.parse(sys.argv[1]).getroot()
    # A template file wraps the template in <patientTemplate>.
    template = root.find("template") if root.tag == "patientTemplate" else root
    elems = template.findall("element")
    by_idx = {}
    for pos, e in enumerate(elems, 1):
        idx = int(e.get("idx"))
        if idx != pos:
            fail("element %d carries idx %d" % (pos, idx))
        by_idx[idx] = e
    order = [LIST_ORDER.index(e.get("type")) for e in elems]
    if order != sorted(order):
        fail("elements are not in the order of the template's lists")
    for idx, e in by_idx.items():
        print("element %d %s %s" % (idx, e.get("type"), e.findtext("name") or ""))
        for n, slot in refs_of(e):
            if n == 0:
                continue
            if n not in by_idx:
                fail("element %d refers to missing element %d" % (idx, n))
            target = by_idx[n]
            if target.get("type") not in ALLOWED[slot]:
                fail("element %d refers to %d of kind %s" % (idx, n, target.get("type")))
            print("  ref %d %s %s" % (n, target.get("type"), target.findtext("name") or ""))


main()
