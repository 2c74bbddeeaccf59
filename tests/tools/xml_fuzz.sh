#!/bin/sh
# Fuzzes the XML reader with libFuzzer (clang), address and undefined-behaviour checks.
# Usage: tests/tools/xml_fuzz.sh [seconds]   (from the repository root)
# Inputs that fail are written to /tmp/xml-fuzz/; keep them in tests/data/xml/fuzz/.
set -e
out=/tmp/xml-fuzz
mkdir -p "$out/corpus"
cp tests/data/xml/fuzz/* "$out/corpus/" 2>/dev/null || true
head -c 4000 tests/data/xml/mime_utf8.xml > "$out/corpus/mime_head.xml"
head -c 4000 tests/data/xml/mime_utf16le.xml > "$out/corpus/mime_head16.xml"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
  tests/tools/xml_fuzz.cpp src/framework/xml/*.cpp src/framework/ansi_codepage.cpp \
  src/framework/translation/resource_string.cpp src/framework/format_settings.cpp \
  src/framework/format_float.cpp src/framework/decimal_digits.cpp \
  -o "$out/xml_fuzz"
cd "$out"
./xml_fuzz -max_total_time="${1:-120}" -max_len=70000 -timeout=10 -artifact_prefix="$out/" corpus
