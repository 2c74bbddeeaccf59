#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The attributes of one tag as "name=value" items, in file order. Names and values are
// raw text (not unescaped). Name lookups ignore the case of ASCII letters, as the
// name-value lookups of the program's string lists do. The parser refills one list for
// every tag and keeps the item buffers, so reading a file allocates little.
class TAttributes {
public:
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The item "name=value" at index i (0-based, i < Count()).
  const std::string& Strings(std::size_t i) const { return items_[i]; }
  std::string Names(std::size_t i) const;
  std::string ValueFromIndex(std::size_t i) const;
  // Index of the first item with that name, -1 when none.
  int IndexOfName(std::string_view name) const;
  // Value of the first item with that name; empty when none.
  std::string Values(std::string_view name) const;

  void Add(std::string_view item);
  void Add(std::string_view name, std::string_view value);
  void Clear() { count_ = 0; }

private:
  std::vector<std::string> items_;
  std::size_t count_ = 0;
};

// The names of the open elements, outermost first. DelimitedText() is the element path
// joined by single blanks, for example "patients patient dataset"; it is kept up to date
// on every push and pop so that reading it costs nothing.
class TStringStack {
public:
  void Push(std::string_view s);
  // Removes the last string and returns it; the stack must not be empty.
  std::string Pop();
  std::size_t Count() const { return items_.size(); }
  const std::string& Strings(std::size_t i) const { return items_[i]; }
  const std::string& Top() const { return items_.back(); }
  const std::string& DelimitedText() const { return path_; }

private:
  std::vector<std::string> items_;
  std::string path_;
};
