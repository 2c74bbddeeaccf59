/*
 * Builds the numbered names for a series of copies and reads the number of copies from typed text.
 */
#include "ui/editors/base/copy_names.h"

#include <charconv>

std::vector<std::string> CopySeriesNames(const std::string& aName, int32_t n)
{
  std::vector<std::string> names;
  if (n == 1) names.push_back(aName);
  // Zero and negative counts give an empty list.
  if (n <= 1) return names;
  const size_t width = std::to_string(n).size();
  names.reserve(size_t(n));
  for (int32_t i = 1; i <= n; ++i) {
    std::string number = std::to_string(i);
    names.push_back(aName + ' ' + std::string(width - number.size(), '0') + number);
  }
  return names;
}

std::optional<int32_t> ParseCopiesCount(const std::string& text)
{
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(' ');
  // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped here.
  if (text[first] == '+') ++first;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Stopping before the end means trailing characters, as in "12a".
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}
