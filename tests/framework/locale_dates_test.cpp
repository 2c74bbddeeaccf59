#include "framework/text/locale_dates.h"

#include <gtest/gtest.h>

#include "framework/text/date_text.h"
#include "framework/text/date_time.h"
#include "framework/text/format_settings.h"

namespace {

// The date and time formats as glibc's locales give them (nl_langinfo D_FMT, T_FMT).
TEST(LocaleDates, ReadsTheRegionalOrderOfDayMonthAndYear)
{
  struct Case {
    const char* dateFormat;
    const char* shortDate;
    char separator;
  };
  const Case cases[] = {
      {"%d.%m.%Y", "dd/mm/yyyy", '.'},  // de_DE
      {"%d/%m/%y", "dd/mm/yyyy", '/'},  // en_GB: the year still shown with four digits
      {"%m/%d/%Y", "mm/dd/yyyy", '/'},  // en_US
      {"%Y-%m-%d", "yyyy/mm/dd", '-'},  // hu_HU
      {"%F", "yyyy/mm/dd", '-'},
      {"%D", "mm/dd/yyyy", '/'},
      {"%e.%m.%Y", "dd/mm/yyyy", '.'},
      {"%Y. %m. %d.", "yyyy/mm/dd", '.'},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "yyyy/mm/dd", '-'},  // ja_JP: no ASCII mark
  };
  for (const Case& c : cases) {
    std::string shortDate = "unset";
    char separator = '?';
    ASSERT_TRUE(LocaleShortDate(c.dateFormat, shortDate, separator)) << c.dateFormat;
    EXPECT_EQ(shortDate, c.shortDate) << c.dateFormat;
    EXPECT_EQ(separator, c.separator) << c.dateFormat;
  }
  for (const char* unusable : {"", "%d.%m", "%d.%m.%Y %d", "%a %d %b %Y", "%x"}) {
    std::string shortDate = "unset";
    char separator = '?';
    EXPECT_FALSE(LocaleShortDate(unusable, shortDate, separator)) << unusable;
    EXPECT_EQ(shortDate, "unset");
    EXPECT_EQ(separator, '?');
  }
}

TEST(LocaleDates, TimeSeparatorFollowsTheHours)
{
  EXPECT_EQ(LocaleTimeSeparator("%H.%M.%S"), '.');  // fi_FI
  EXPECT_EQ(LocaleTimeSeparator("%H:%M:%S"), ':');
  EXPECT_EQ(LocaleTimeSeparator("%T"), ':');
  EXPECT_EQ(LocaleTimeSeparator("%r"), ':');  // en_US
  EXPECT_EQ(LocaleTimeSeparator("%H\xE6\x97\xB6%M\xE5\x88\x86"), ':');
  EXPECT_EQ(LocaleTimeSeparator(""), ':');
}

TEST(LocaleDates, OnlyThePortableLocaleKeepsTheProgramsOwnOrder)
{
  for (const char* portable : {"C", "POSIX", "C.UTF-8", "C.utf8", ""})
    EXPECT_TRUE(IsPortableLocaleName(portable)) << portable;
  for (const char* regional : {"de_DE.UTF-8", "en_US.UTF-8", "ca_ES", "Ca"})
    EXPECT_FALSE(IsPortableLocaleName(regional)) << regional;
  // The tests run in the C locale: dates of the user stay year-month-day.
  const TFormatSettings user = DefaultLocaleFormatSettings();
  EXPECT_EQ(user.ShortDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(user.DateSeparator, '-');
  EXPECT_EQ(user.TimeSeparator, ':');
}

TEST(LocaleDates, DatesTypedInARegionalOrderAreReadAndShownBack)
{
  const TDateTime feb3 = EncodeDate(2001, 2, 3);
  struct Case {
    const char* dateFormat;
    const char* shown;
    const char* typedWithoutSeparator;  // read by the positions of the short date format
  };
  const Case cases[] = {
      {"%d.%m.%Y", "03.02.2001", "03 02 2001"},
      {"%d/%m/%y", "03/02/2001", "03-02-2001"},
      {"%m/%d/%Y", "02/03/2001", "02.03.2001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dateFormat);
    TFormatSettings locale;
    ASSERT_TRUE(LocaleShortDate(c.dateFormat, locale.ShortDateFormat, locale.DateSeparator));
    EXPECT_EQ(FormatDateTime(locale.ShortDateFormat, feb3, locale), c.shown);
    TDateTime date = 0;
    ASSERT_TRUE(TryParseDateText(c.shown, date, locale));
    EXPECT_EQ(date, feb3);
    date = 0;
    ASSERT_TRUE(TryParseDateText(c.typedWithoutSeparator, date, locale));
    EXPECT_EQ(date, feb3);
    // What a dataset's property dialog shows is read back as the same day.
    date = 0;
    ASSERT_TRUE(TryStrToDateTime(c.shown, date, locale));
    EXPECT_EQ(date, feb3);
  }
}

}  // namespace
