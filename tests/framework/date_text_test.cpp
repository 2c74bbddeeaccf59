/*
 * Checks reading a date either through the locale's own conversion or, when the text lacks the
 * locale's separator, by the places the letters take in its short date format. Each case names its
 * locale, and the expected day comes from EncodeDate.
 */
#include "framework/text/date_text.h"

#include <gtest/gtest.h>

#include "framework/text/date_time.h"

namespace {

TFormatSettings Locale(char separator, const char* shortDate)
{
  TFormatSettings s;
  s.DateSeparator = separator;
  s.ShortDateFormat = shortDate;
  return s;
}

TEST(TryParseDateText, ReadsBySeparatorThenByPositions)
{
  const TFormatSettings ymd = Locale('/', "yyyy/MM/dd");
  const TFormatSettings dmy = Locale('/', "dd/mm/yy");
  struct Case {
    const char* text;
    const TFormatSettings* locale;
    bool ok;
    int y, m, d;
  };
  // "03-02-01" has no '/', so dd/mm/yy places day, month and year at positions 1, 4 and 7.
  const Case cases[] = {
      {"2001.02.03", &ymd, true, 2001, 2, 3},  // no separator: by positions 1, 6, 9
      {"2001/2/3", &ymd, true, 2001, 2, 3},  // the locale's own conversion
      {"20010203", &ymd, false, 0, 0, 0},  // month "20", empty day
      {"2001.02.30", &ymd, false, 0, 0, 0},  // no such day
      {"2001.13.01", &ymd, false, 0, 0, 0},
      {"0000.01.01", &ymd, false, 0, 0, 0},  // year 0
      {"03-02-01", &dmy, true, 1, 2, 3},  // two-digit year taken as written
      {"", &ymd, false, 0, 0, 0},
      {"abcd.ef.gh", &ymd, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so finding it afterwards shows that a failed read left the output alone.
    TDateTime date = -1;
    EXPECT_EQ(TryParseDateText(c.text, date, *c.locale), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(date, EncodeDate(c.y, c.m, c.d)) << c.text;
    else
      EXPECT_EQ(date, -1) << c.text;
  }
}

TEST(TryParseDateText, FormatWithoutDayLetterReadsNothing)
{
  TDateTime date = 0;
  EXPECT_FALSE(TryParseDateText("2001.02", date, Locale('/', "yyyy/mm")));
}

}  // namespace
