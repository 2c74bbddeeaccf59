#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// An ordered list of UTF-8 strings filled from line-based or delimited text with
// quoting. Look-ups ignore ASCII letter case unless CaseSensitive is set.
class StringList {
public:
  StringList() = default;
  StringList(std::initializer_list<std::string> items) : items_(items) {}

  int Count() const { return static_cast<int>(items_.size()); }
  // Entry i; index checks are those of std::vector under _GLIBCXX_ASSERTIONS.
  const std::string& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  std::string& operator[](int i) { return items_[static_cast<size_t>(i)]; }
  const std::vector<std::string>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Appends and returns the new index.
  int Add(std::string item);
  void Clear() { items_.clear(); }
  // Index of the first entry equal to the text (case rule above), or -1.
  int IndexOf(std::string_view text) const;

  // Splits at CR LF, LF or CR; a final line break does not start another entry.
  void SetText(std::string_view text);

  // Splits at the delimiter and, unless StrictDelimiter, also at runs of blanks and
  // control characters outside quotes, which are otherwise skipped around fields; a
  // quoted field (QuoteChar) runs to its closing quote (doubled quotes stand for one)
  // and a delimiter at the very end adds an empty entry.
  void SetDelimitedText(std::string_view text);
  // SetDelimitedText with ',' and '"', not strict, whatever the properties say.
  void SetCommaText(std::string_view text);
  char Delimiter = ',';
  char QuoteChar = '"';
  bool StrictDelimiter = false;
  bool CaseSensitive = false;

private:
  bool SameText(std::string_view a, std::string_view b) const;
  std::vector<std::string> items_;
};
