#include "framework/text/date_text.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/text/date_time.h"

namespace {

// The characters of text from the 0-based position pos, at most count of them.
std::string_view Slice(std::string_view text, size_t pos, size_t count)
{
  if (pos >= text.size()) return {};
  return text.substr(pos, count);
}

}  // namespace

std::string UserShortDateText(TDateTime date)
{
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  return FormatDateTime(locale.ShortDateFormat, date, locale);
}

bool TryParseDateText(std::string_view text, TDateTime& date)
{
  return TryParseDateText(text, date, DefaultLocaleFormatSettings());
}

bool TryParseDateText(std::string_view text, TDateTime& date, const TFormatSettings& locale)
{
  if (text.find(locale.DateSeparator) != std::string_view::npos) {
    TDateTime value = 0;
    if (TryStrToDate(text, value, locale)) {
      date = value;
      return true;
    }
  }

  std::string format = locale.ShortDateFormat;
  std::transform(format.begin(), format.end(), format.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t yPos = format.find('y');
  const size_t mPos = format.find('m');
  const size_t dPos = format.find('d');
  if (yPos == std::string::npos || mPos == std::string::npos || dPos == std::string::npos)
    return false;

  const size_t yearDigits = format.find("yyyy") != std::string::npos ? 4 : 2;
  int32_t year = 0, month = 0, day = 0;
  if (!TryStrToInt(Slice(text, yPos, yearDigits), year) ||
      !TryStrToInt(Slice(text, mPos, 2), month) || !TryStrToInt(Slice(text, dPos, 2), day))
    return false;

  TDateTime value = 0;
  if (year < 1 || year > 9999 || !TryEncodeDate(year, month, day, value)) return false;
  date = value;
  return true;
}

bool TryParseDateTakenText(std::string_view text, TDateTime& date)
{
  return TryStrToDateTime(text, date, DefaultLocaleFormatSettings()) ||
         TryParseDateText(text, date);
}
