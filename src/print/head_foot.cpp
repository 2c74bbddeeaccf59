#include "print/head_foot.h"

#include <cmath>

namespace {

// The text of code letter c; null when c is no code.
const std::string* CodeText(char c, const THeadFootData& data, std::string& page)
{
  switch (c) {
    case 'i': return &data.id;
    case 'n': return &data.name;
    case 'c': return &data.comments;
    case 'd': return &data.dateTaken;
    case 'b': return &data.birthDate;
    case 'a': return &data.age;
    case 's': return &data.sex;
    case 'p': page = std::to_string(data.page); return &page;
    default: return nullptr;
  }
}

}  // namespace

std::string ParseHeadFoot(const std::string& aStr, const THeadFootData& data)
{
  // One pass forward: a code covers the "@" and its letter, an escape the backslash and
  // the "@", and neither can overlap another, so this equals replacing back to front.
  std::string result;
  std::string page;
  for (size_t i = 0; i < aStr.size(); ++i) {
    const char c = aStr[i];
    if (c != '@') {
      result += c;
    } else if (i > 0 && aStr[i - 1] == '\\') {
      result.back() = '@';
    } else if (i + 1 < aStr.size()) {
      if (const std::string* text = CodeText(aStr[i + 1], data, page)) {
        result += *text;
        ++i;
      } else {
        result += c;
      }
    } else {
      result += c;
    }
  }
  return result;
}

TPictureFit FitPicture(double aw, double ah, int32_t w, int32_t h)
{
  if (w <= 0 || h <= 0) return {};
  const double sx = aw / w, sy = ah / h;
  if (sx < sy) return {0, std::nearbyint((ah - h * sx) / 2)};
  return {std::nearbyint((aw - w * sy) / 2), 0};
}
