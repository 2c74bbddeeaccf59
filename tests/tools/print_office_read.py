#!/usr/bin/python3
"""What outside programs read from the office documents the Send To commands write.

    print_office_read.py xlsx FILE   the cells of the active sheet by openpyxl: one line per
                                     row, "type:value" per cell, then the number formats used
    print_office_read.py docx FILE   the paragraphs by python-docx, one per line (without
                                     python-docx, as it gives them from the parsed XML: tabs
                                     as tabs, manual line breaks as newlines)
    print_office_read.py slides FILE the text boxes' paragraphs of each slide from the parsed
                                     XML, one per line, manual line breaks shown as "<br>"
    print_office_read.py pptx FILE   the shapes of each slide as LibreOffice reads them: kind
                                     (groups with their members) and text
"""
import sys


def xlsx(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).active
    formats = set()
    for row in sheet.iter_rows():
        cells = [c for c in row if c.value is not None]
        if not cells:
            continue
        print("\t".join([str(row[0].row)] + ["%s:%s" % (type(c.value).__name__, c.value) for c in cells]))
        formats.update(c.number_format for c in cells if c.number_format != "General")
    print("\t".join(["formats"] + sorted(formats)))


def docx(path):
    try:
        import docx as python_docx
    except ImportError:
        return docx_xml(path)
    for paragraph in python_docx.Document(path).paragraphs:
        print(paragraph.text)


def docx_xml(path):
    import zipfile
    import xml.etree.ElementTree as ET
    w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    body = ET.fromstring(zipfile.ZipFile(path).read("word/document.xml")).find(w + "body")
    for paragraph in body.iter(w + "p"):
        text = ""
        for element in paragraph.iter():
            if element.tag == w + "t":
                text += element.text or ""
            elif element.tag == w + "tab":
                text += "\t"
            elif element.tag == w + "br":
                text += "\n"
        print(text)


def slides(path):
    import re, zipfile
    import xml.etree.ElementTree as ET
    a = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
    p = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    package = zipfile.ZipFile(path)
    names = [n for n in package.namelist() if re.fullmatch(r"ppt/slides/slide\d+\.xml", n)]
    for name in sorted(names, key=lambda n: int(re.findall(r"\d+", n)[0])):
        tree = ET.fromstring(package.read(name)).find(p + "cSld").find(p + "spTree")
        shapes = [c for c in tree if c.tag in (p + "sp", p + "cxnSp", p + "pic", p + "grpSp")]
        print("%s: %d shapes" % (name, len(shapes)))
        for paragraph in tree.iter(a + "p"):
            text = ""
            for element in paragraph:
                if element.tag == a + "r":
                    text += element.find(a + "t").text or ""
                elif element.tag == a + "br":
                    text += "<br>"
            print(text)


def pptx(path):
    """The shapes as LibreOffice reads them: the presentation converted to ODF, then each
    page's drawing elements with their box (as written, in cm) and text or picture."""
    import os, subprocess, tempfile, zipfile
    import xml.etree.ElementTree as ET
    ns = {"draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
          "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
          "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0"}
    out = tempfile.mkdtemp()
    subprocess.run(["soffice", "--headless", "--convert-to", "odp", "--outdir", out, path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    odp = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".odp")
    root = ET.fromstring(zipfile.ZipFile(odp).read("content.xml"))
    draw = "{%s}" % ns["draw"]

    def text_of(element):
        return " / ".join("".join(p.itertext()) for p in element.iter("{%s}p" % ns["text"]))

    def show(element, indent):
        kind = element.tag.replace(draw, "")
        if kind == "g":
            children = [c for c in element if c.tag.startswith(draw)]
            print("%sgroup %d" % (indent, len(children)))
            for child in children:
                show(child, indent + "  ")
            return
        if kind == "frame":
            inner = [c.tag.replace(draw, "") for c in element if c.tag.startswith(draw)]
            kind = "frame:" + ",".join(inner)
        elif kind == "custom-shape":
            geometry = element.find("draw:enhanced-geometry", ns)
            kind += ":" + (geometry.get(draw + "type", "") if geometry is not None else "")
        print("%s%s %s" % (indent, kind, text_of(element)))

    for number, page in enumerate(root.iter(draw + "page"), 1):
        shapes = [c for c in page if c.tag.startswith(draw)]
        print("slide %d: %d shapes" % (number, len(shapes)))
        for shape in shapes:
            show(shape, "")
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    os.rmdir(out)


{"xlsx": xlsx, "docx": docx, "pptx": pptx, "slides": slides}[sys.argv[1]](sys.argv[2])
