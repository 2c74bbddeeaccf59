#!/usr/bin/python3
"""Makes the XML reader's reference inputs and event dumps in tests/data/xml/.

Inputs: a 70 KB cut of the shared-mime-info database (the document type declaration
dropped, the root element closed) in UTF-8, UTF-16LE, UTF-16BE and Windows-1252 made
with iconv. Each dump is what Python's
xml.sax reports, one line per event:

  S <path of open elements, this one included>     start of an element
  A <name>=<value>                                 its attributes, sorted by name
  E <name>                                         end of an element
  T <path> <text>                                  character data between two tags

Text is the merged character data with white-space runs collapsed to one blank and
trimmed (empty text gives no line); attribute values have tabs, CR and LF replaced by
blanks (XML attribute-value normalisation). Backslashes and line breaks are escaped.

Run: /usr/bin/python3 tests/tools/xml_reference_dumps.py  (from the repository root)
"""
import os
import re
import subprocess
import xml.sax

OUT = os.path.join(os.path.dirname(__file__), '..', 'data', 'xml')
MIME = '/usr/share/mime/packages/freedesktop.org.xml'


def esc(s):
    return s.replace('\\', '\\\\').replace('\n', '\\n')


class Dump(xml.sax.ContentHandler):
    def __init__(self):
        super().__init__()
        self.lines, self.path, self.text = [], [], []

    def flush(self):
        t = re.sub(r'[ \t\r\n]+', ' ', ''.join(self.text)).strip(' ')
        if t:
            self.lines.append('T %s %s' % (' '.join(self.path), esc(t)))
        self.text = []

    def startElement(self, name, attrs):
        self.flush()
        self.path.append(name)
        self.lines.append('S ' + ' '.join(self.path))
        for k in sorted(attrs.keys()):
            v = re.sub(r'[\t\r\n]', ' ', attrs[k])
            self.lines.append('A %s=%s' % (k, esc(v)))

    def endElement(self, name):
        self.flush()
        self.path.pop()
        self.lines.append('E ' + name)

    def characters(self, content):
        self.text.append(content)


def dump(path):
    h = Dump()
    xml.sax.parse(path, h)
    return '\n'.join(h.lines) + '\n'


def iconv(src, dst, to):
    with open(dst, 'wb') as f:
        subprocess.run(['iconv', '-f', 'UTF-8', '-t', to, src], stdout=f, check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    text = open(MIME, encoding='utf-8').read()
    root = text.index('<mime-info')
    body_start = text.index('>', root) + 1
    cut = body_start
    while cut < 70000:
        cut = text.index('</mime-type>', cut) + len('</mime-type>')
    mime = ('<?xml version="1.0" encoding="UTF-8"?>\n' + text[root:cut] + '\n</mime-info>\n')
    utf8 = os.path.join(OUT, 'mime_utf8.xml')
    with open(utf8, 'w', encoding='utf-8', newline='\n') as f:
        f.write(mime)
    utf16 = mime.replace('encoding="UTF-8"', 'encoding="UTF-16"')
    tmp = os.path.join(OUT, 'tmp_utf16.xml')
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(utf16)
    # The byte-order mark comes first, then the text in that order.
    for name, to, bom in (('mime_utf16le.xml', 'UTF-16LE', b'\xff\xfe'),
                          ('mime_utf16be.xml', 'UTF-16BE', b'\xfe\xff')):
        iconv(tmp, tmp + '.bin', to)
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(bom + open(tmp + '.bin', 'rb').read())
        os.remove(tmp + '.bin')
    ansi = mime.replace('encoding="UTF-8"', 'encoding="windows-1252"')
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(ansi)
    iconv(tmp, os.path.join(OUT, 'mime_cp1252.xml'), 'WINDOWS-1252//TRANSLIT')
    os.remove(tmp)

    reference = dump(utf8)
    for name in ('mime_utf16le.xml', 'mime_utf16be.xml'):
        assert dump(os.path.join(OUT, name)) == reference, name
    with open(os.path.join(OUT, 'mime_events.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(reference)
    with open(os.path.join(OUT, 'mime_cp1252_events.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(dump(os.path.join(OUT, 'mime_cp1252.xml')))


if __name__ == '__main__':
    main()
