#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class Stream;

// An ordered list of UTF-8 strings with the conventions the program's text handling
// relies on: "name=value" entries, line-based text, delimited text with quoting.
// Name look-ups ignore ASCII letter case unless CaseSensitive is set.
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
  void Insert(int index, std::string item);
  void Delete(int index);
  void Clear() { items_.clear(); }
  void Exchange(int a, int b);
  // Index of the first entry equal to the text (case rule above), or -1.
  int IndexOf(std::string_view text) const;

  // Name and value of "name=value" entries (first '=' separates). An entry without
  // '=' has an empty name. Value(name) is the value of the first entry with that name,
  // "" when none. SetValue replaces that entry's value or appends "name=value"; an
  // empty value deletes the entry.
  std::string Name(int index) const;
  std::string ValueFromIndex(int index) const;
  int IndexOfName(std::string_view name) const;
  std::string Value(std::string_view name) const;
  void SetValue(std::string_view name, std::string_view value);

  // Every entry followed by LineBreak (default CR LF). SetText splits at CR LF, LF or
  // CR; a final line break does not start another entry.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string LineBreak = "\r\n";

  // Entries joined by Delimiter. An entry is quoted with QuoteChar (inner quotes
  // doubled) when it contains the delimiter or the quote, or, unless StrictDelimiter,
  // a blank or control character; a single empty entry is written as two quotes.
  // SetDelimitedText splits at the delimiter and, unless StrictDelimiter, also at runs
  // of blanks and control characters outside quotes, which are otherwise skipped
  // around fields; a quoted field runs to its closing quote (doubled quotes stand for
  // one) and a delimiter at the very end adds an empty entry.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  // DelimitedText with ',' and '"', not strict, whatever the properties say.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  char Delimiter = ',';
  char QuoteChar = '"';
  bool StrictDelimiter = false;
  bool CaseSensitive = false;

  // Sorts ascending; ASCII case is ignored unless CaseSensitive. Equal entries keep
  // their order.
  void Sort();

  // Reads a UTF-8 text file (a byte-order mark is dropped) into the list; raises
  // EFOpenError / EReadError and leaves the list unchanged on failure.
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(Stream& stream);
  // Writes Text() as UTF-8 without byte-order mark, complete or not at all.
  void SaveToFile(const std::string& fileName) const;
  void SaveToStream(Stream& stream) const;

private:
  bool SameText(std::string_view a, std::string_view b) const;
  std::vector<std::string> items_;
};
