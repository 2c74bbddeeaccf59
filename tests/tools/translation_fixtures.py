#!/usr/bin/python3
"""Writes the map and language files of the translation tests to tests/data/translation/.

The identifiers are computed here independently of the program: FNV-1a (64 bit) of the
resource string's name with the sign bit cleared.
Run: /usr/bin/python3 tests/tools/translation_fixtures.py  (from the repository root)
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'data', 'translation')


def ident(name):
    h = 14695981039346656037
    for b in name.encode('utf-8'):
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h & 0x7FFFFFFFFFFFFFFF


KEYS = {
    'translation_test.SOpen': 'open',
    'translation_test.SFiles': 'files',
    'translation_test.SSaved': 'saved',
    'translation_test.SEscapes': 'escapes',
    'translation_test.SReorder': 'reorder',
    'translation_test.SWidth': 'width',
    'translation_test.SDupA': 'dup',
    'translation_test.SDupB': 'dup',
    'translation_test.SKeep': 'keep',
}

STRINGS = [
    'open=\u00d6ffnen %s',
    'files=%s: %d Dateien',
    'saved=Gespeichert',
    'escapes=Zeile \\"eins\\"\\nzwei\\Tdrei\\N',
    'reorder=%1:d von %0:s',
    'width=%d Eintr\u00e4ge',
    'dup=Doppelt',
    'no line without an equals sign is used',
]


def write(name, lines):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8', newline='\r\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    entries = ['%d=%s' % (ident(n), k) for n, k in KEYS.items()]
    write('map_plain.txt', ['; map of resource strings to keys'] + entries)
    write('map_other_version.txt', ['Version=0.0.0.1'] + entries)
    write('map_bad_identifier.txt', entries + ['12a=open'])
    write('res_de.txt', ['[INFO]', 'language=Deutsch', '[STRINGS]'] + STRINGS +
          ['[TFakeForm]',
           'FakeForm.Caption=Fenster',
           'FakeForm.OkButton.Caption=Weiter',
           'FakeForm.OkButton.Width.Caption=\u00dcber eine Zahl hinweg',
           'FakeForm.Combo.Items.Strings[1]=Zwei',
           'FakeForm.Combo.Items.Strings[9]=Zu weit',
           'FakeForm.Combo.Items.Strings[x]=Keine Zahl',
           'FakeForm.Combo.Items=Ohne Index',
           'FakeForm.Label.Font.Name=Arial',
           'FakeForm.Label.Caption=Beschriftung \\n bleibt',
           'FakeForm.Missing.Caption=Nichts'])
    write('res_strings_last.txt', ['[INFO]', 'open=\u00d6ffnen %s', '[STRINGS]'])
    # The smaller identifier of the two sharing the key "dup" is translated.
    a, b = ident('translation_test.SDupA'), ident('translation_test.SDupB')
    write('dup_expected.txt', ['translated=' + ('SDupA' if a < b else 'SDupB')])


if __name__ == '__main__':
    main()
