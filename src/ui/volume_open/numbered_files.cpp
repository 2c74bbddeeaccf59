/*
 * Turns a bracket pattern into prefix, wildcard mask and suffix, lists the names in a folder that
 * fit the three joined together, and builds a tree of one series from such a list. Parsing also
 * notes where the number starts and whether its width is fixed; the listing needs both to filter
 * the names and to cut out the number it sorts by.
 */
#include "ui/volume_open/numbered_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "math/text/text_helpers.h"

namespace {

bool WholeNumber(const std::string& s, int& n)
{
  // The whole field must be digits: "3" counts, while "3a" stops early and "0" is not positive, so
  // both become literal text in the mask.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  return error == std::errc() && end == s.data() + s.size() && n > 0;
}

// "?" matches one character (or none at the end of the name), "*" any run.
bool Matches(const char* mask, const char* name)
{
  for (; *mask; ++mask) {
    if (*mask == '*') {
      // Tries the remaining mask on every tail of the name, the empty one included, so "*" may
      // also stand for no characters.
      for (const char* rest = name;; ++rest) {
        if (Matches(mask + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (*mask == '?') {
      if (*name) ++name;
      continue;
    }
    if (*mask != *name) return false;
    ++name;
  }
  return !*name;
}

std::string NumberText(const std::string& name, const TNumberedPattern& p)
{
  if (p.numberStart >= name.size()) return {};
  // The mask is as long as the number, literal text included: for CT[3#.#4].bmp it has 8
  // characters, which cuts "123.0001" out of CT123.0001.bmp.
  if (p.fixedLengthNumbers) return name.substr(p.numberStart, p.mask.size());
  size_t end = p.numberStart;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  return name.substr(p.numberStart, end - p.numberStart);
}

// A sign before the number counts (a pattern made from a name takes it in): Z-05 sorts
// before Z+05.
bool ReadNumber(const std::string& text, double& value)
{
  const char* begin = text.data();
  const char* const last = begin + text.size();
  // from_chars takes a minus but no plus, so one plus is skipped here. A second sign after it
  // stays, and "+-5" is not read as a number.
  if (last - begin > 1 && *begin == '+' && begin[1] != '+' && begin[1] != '-') ++begin;
  const auto [end, error] = std::from_chars(begin, last, value);
  return begin != last && error == std::errc() && end == last;
}

}  // namespace

bool ParseNumberedPattern(const std::string& pattern, TNumberedPattern& out)
{
  const size_t open = pattern.find('['), close = pattern.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  // The fields between the brackets, split at "#"; a quoted field may hold a "#".
  const std::vector<std::string> fields =
      SplitQuoted(std::string_view(pattern).substr(open + 1, close - open - 1), '#');
  if (fields.empty()) return false;
  TNumberedPattern p;
  p.prefix = pattern.substr(0, open);
  p.suffix = pattern.substr(close + 1);
  p.numberStart = open;
  for (const std::string& f : fields) {
    int n = 0;
    if (WholeNumber(f, n))
      p.mask.append(size_t(n), '?');
    else if (f == "*") {
      p.mask += '*';
      p.fixedLengthNumbers = false;
    } else
      p.mask += f;
  }
  // The result is written on success alone; a rejected pattern leaves the caller's value as it
  // was.
  out = p;
  return true;
}

std::vector<std::string> ListNumberedFiles(const std::string& folder, const TNumberedPattern& p)
{
  const std::string whole = p.prefix + p.mask + p.suffix;
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!Matches(whole.c_str(), name.c_str())) continue;
    // A "?" at the end of a name matches nothing, so CT[3] without suffix would also let CT1
    // through; comparing the lengths drops it.
    if (p.fixedLengthNumbers && name.size() != whole.size()) continue;
    names.push_back(name);
  }
  // Directory order is unspecified. Sorting by text first gives names with equal numbers, such as
  // CT01.tif and CT1.tif, a fixed order that the stable sort keeps.
  std::sort(names.begin(), names.end());
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string ta = NumberText(a, p), tb = NumberText(b, p);
    double va = 0, vb = 0;
    if (ReadNumber(ta, va) && ReadNumber(tb, vb)) return va < vb;
    return ta < tb;
  });
  return names;
}

void BuildNumberedTree(TVolumeOpenTree& tree, const std::string& folder,
                       const std::vector<std::string>& names)
{
  tree.Clear();
  const auto count = int32_t(names.size());
  TDCMInfoStruct series;
  series.RecordType = dcmSeries;
  series.NumberOfFrames = count;
  // The slices lie 1 mm apart until the user gives their distance.
  const double extent = std::max(count - 1, 0);
  // Five files span 4 mm; an empty list gives 0, not -1.
  series.SeriesThickness = extent;
  const int32_t node = tree.Add(-1, series, "SERIES (images: " + std::to_string(count) + ")");
  for (int32_t i = 0; i < count; ++i) {
    TDCMInfoStruct image;
    image.RecordType = dcmImage;
    image.FileName = (std::filesystem::path(folder) / names[size_t(i)]).string();
    image.InstanceNumber = i + 1;
    image.NumberOfFrames = 1;
    image.SliceThickness = 1.0;
    image.SeriesThickness = extent;
    image.PixelX = image.PixelY = 1.0;
    const int32_t added = tree.Add(node, image, std::to_string(i + 1) + ": IMAGE: " +
                                                    std::to_string(i + 1) + ": " + image.FileName);
    tree.nodes[size_t(added)].path = image.FileName;
  }
}
