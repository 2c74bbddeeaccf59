#!/usr/bin/python3
"""Reads a patients file with Python's xml.etree and prints the values of every patient
and record element, one line each, in the form the document tests compare with:

  patient <n> ID=<text> name=<text> birthDate=<text> sex=<text> objectsFolder=<text>
    record <element> type=<type> name=<text> link=<text> opacity=<%.17g> grouping=<int> matrix=<16 x %.17g>

Usage: document_patients_etree.py PATIENTS_FILE > expected.txt
"""
import sys
import xml.etree.ElementTree as ET


def text(element, name):
    child = element.find(name)
    return (child.text or "").strip() if child is not None else ""


def main(path):
    root = ET.parse(path).getroot()
    assert root.tag == "patients", root.tag
    for n, patient in enumerate(root.findall("patient"), start=1):
        print("patient %d ID=%s name=%s birthDate=%s sex=%s objectsFolder=%s" % (
            n, text(patient, "ID"), text(patient, "name"), text(patient, "birthDate"),
            text(patient, "sex"), text(patient, "objectsFolder")))
        for record in patient:
            if record.tag not in ("linkedObject", "internalObject"):
                continue
            matrix = " ".join("%.17g" % float(v) for v in text(record, "transformMatrix").split())
            print("  record %s type=%s name=%s link=%s opacity=%.17g grouping=%d matrix=%s" % (
                record.tag, record.get("type"), text(record, "name"), text(record, "link"),
                float(text(record, "opacity")), int(text(record, "grouping")), matrix))


if __name__ == "__main__":
    main(sys.argv[1])
