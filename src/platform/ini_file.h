#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_list.h"

// An INI text file (UTF-8) held in memory: "[section]" lines followed by "key=value"
// lines. Reading never changes the text; writing changes only the lines concerned, so
// comments, blank lines, unknown sections and keys and the order of everything survive.
//
// Rules, shared with the common INI readers:
// - Section names and keys are matched ignoring ASCII letter case. Keys, values and
//   section names are taken without surrounding blanks (so a value's own leading or
//   trailing blanks do not survive a round trip).
// - Lines starting with ';' or '#' are comments; lines without '=' outside a section
//   header are kept and otherwise ignored.
// - Where a key appears twice in a section, or a section twice in the file, the first
//   occurrence is read. Writing a key sets its first occurrence and removes the later
//   ones, so that every reader of the file then sees the same value.
// - A UTF-8 byte-order mark is dropped; new lines use the line break the file already
//   uses (CR LF or LF; LF for a new file).
class IniFile {
public:
  // Loads the file; a missing file is an empty one. Raises EStreamError when the file
  // exists but cannot be read.
  explicit IniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  // The value of the key, or the default when the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A decimal or hexadecimal ("$FF", "0xFF") integer; the default when missing or not a number.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // Any non-zero integer is true; the default when missing or not a number.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets the key, adding it (and the section) when missing. Raises std::invalid_argument
  // when the section or key is empty or contains a line break, the key contains '=' or
  // starts with '[', ';' or '#', or the value contains a line break.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  // Written as "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The section names in file order, each once.
  StringList ReadSections() const;
  // The keys of the section in file order, each once.
  StringList ReadSection(std::string_view section) const;

  // Removes the section with its lines (every occurrence).
  void EraseSection(std::string_view section);
  // Removes every line of the key in the section.
  void DeleteKey(std::string_view section, std::string_view key);

  // The text as UpdateFile writes it.
  std::string Text() const;
  // Writes the text to the file, complete or not at all (the folder must exist).
  // Raises EStreamError; a read-only file is refused.
  void UpdateFile() const;

private:
  struct Line {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    std::string raw;  // the line as read or last written
    std::string name;  // section name or key
    std::string value;
  };
  // Index of the first entry line of the key, or npos.
  size_t FindEntry(std::string_view section, std::string_view key) const;
  // Visits the entry lines of every occurrence of the section.
  template <typename F>
  void ForEachEntry(std::string_view section, F&& f) const;
  void Parse(std::string_view text);

  std::string fileName_;
  std::vector<Line> lines_;
  std::string lineBreak_ = "\n";
};
