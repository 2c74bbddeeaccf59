#include "framework/text/locale_dates.h"

#include <cctype>

namespace {

bool IsSeparatorChar(char c)
{
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && std::ispunct(u) && c != '%';
}

// %F and %D spelt out, so that every field is one conversion.
std::string Expanded(std::string_view format)
{
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char c = format[i + 1];
      if (c == 'F' || c == 'D') {
        out += c == 'F' ? "%Y-%m-%d" : "%m/%d/%y";
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace

bool LocaleShortDate(std::string_view dateFormat, std::string& shortDateFormat, char& dateSeparator)
{
  const std::string format = Expanded(dateFormat);
  std::string fields;
  char separator = '\0';
  bool separatorSeen = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      if (!fields.empty() && !separatorSeen) {
        separatorSeen = true;
        separator = format[i];
      }
      continue;
    }
    const char c = format[++i];
    char field = '\0';
    if (c == 'd' || c == 'e') field = 'd';
    if (c == 'm') field = 'm';
    if (c == 'Y' || c == 'y') field = 'y';
    if (field == '\0' || fields.find(field) != std::string::npos) return false;
    fields += field;
  }
  if (fields.size() != 3) return false;
  shortDateFormat.clear();
  for (char field : fields) {
    if (!shortDateFormat.empty()) shortDateFormat += '/';
    shortDateFormat += field == 'y' ? "yyyy" : std::string(2, field);
  }
  dateSeparator = IsSeparatorChar(separator) ? separator : '-';
  return true;
}

char LocaleTimeSeparator(std::string_view timeFormat)
{
  for (size_t i = 0; i + 1 < timeFormat.size(); ++i) {
    if (timeFormat[i] != '%') continue;
    const char c = timeFormat[++i];
    if (c == 'T' || c == 'R' || c == 'r') return ':';
    if (c == 'H' || c == 'I' || c == 'k' || c == 'l')
      return i + 1 < timeFormat.size() && IsSeparatorChar(timeFormat[i + 1]) ? timeFormat[i + 1]
                                                                             : ':';
  }
  return ':';
}

bool IsPortableLocaleName(std::string_view name)
{
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}
