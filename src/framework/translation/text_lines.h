#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads a text file as UTF-8 lines: UTF-8 unless a byte-order mark says UTF-16 (either
// order); a UTF-8 mark is dropped. Lines end at LF, CR LF or CR. False when the file
// cannot be read.
bool ReadTextFileLines(const std::string& fileName, std::vector<std::string>& lines);

// The key=value lines of one section of an INI text, in file order. Section names
// compare without regard to the case of ASCII letters; keys are trimmed of blanks,
// values kept as they stand. Lines starting with ';' and lines without '=' are skipped.
struct TIniValue {
  std::string key, value;
};
std::vector<TIniValue> IniSectionValues(const std::vector<std::string>& lines,
                                        std::string_view section);

// The value of a key in a section (key case ignored); `fallback` when absent.
std::string IniReadString(const std::vector<std::string>& lines, std::string_view section,
                          std::string_view key, const std::string& fallback);

bool SameTextIgnoringCase(std::string_view a, std::string_view b);
