/*
 * Checks dates held as a day number whose fraction is the time of day: building and splitting
 * them, printing them through format pictures, and parsing them back under default and custom
 * settings.
 */
#include "framework/text/date_time.h"

#include <gtest/gtest.h>

namespace {

// Day numbers of the 1899-12-30 epoch, as spreadsheets count them after March 1900.
TEST(DateTime, EncodesAndDecodesKnownDayNumbers)
{
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
  int y = 0, m = 0, d = 0;
  // The whole part gives the date and 0.75 of 24 hours gives 18:00. The three date parts are
  // packed into one number to be compared at once.
  DecodeDate(45000.75, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20230315);
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(45000.75, h, n, s, ms);
  EXPECT_EQ(h, 18);
  EXPECT_EQ(n + s + ms, 0);
  TDateTime out = 0;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

TEST(DateTime, FormatsPictures)
{
  const TDateTime t = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 7);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", t), "2024-02-29 13:05:09.007");
  // After hours "mm" means minutes, while "m" beside the day below means the month.
  EXPECT_EQ(FormatDateTime("hh:mm", t), "13:05");
  // The '/' prints the date separator of the settings, here '-'.
  EXPECT_EQ(FormatDateTime("d/m/yy", t), "29-2-24");
  EXPECT_EQ(FormatDateTime("dddd d mmmm yyyy", t), "Thursday 29 February 2024");
  // Quoted text is copied as it stands, and am/pm leaves the hour at 13.
  EXPECT_EQ(FormatDateTime("'at' h am/pm", t), "at 13 pm");
  EXPECT_EQ(DateToStr(t), "2024-02-29");
}

TEST(DateTime, ParsesDatesInTheSettingsOrder)
{
  TDateTime v = 0;
  ASSERT_TRUE(TryStrToDate("2001-02-03", v));
  EXPECT_EQ(v, EncodeDate(2001, 2, 3));
  EXPECT_FALSE(TryStrToDate("2001-02-30", v));
  // The default settings expect '-', so slashes are refused.
  EXPECT_FALSE(TryStrToDate("2001/02/03", v));
  EXPECT_FALSE(TryStrToDate("", v));

  TFormatSettings dmy;
  dmy.DateSeparator = '.';
  dmy.ShortDateFormat = "dd.mm.yyyy";
  ASSERT_TRUE(TryStrToDate("03.02.2001", v, dmy));
  EXPECT_EQ(v, EncodeDate(2001, 2, 3));

  ASSERT_TRUE(TryStrToDateTime("2001-02-03 04:05:06.789", v));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", v), "2001-02-03 04:05:06.789");
  EXPECT_FALSE(TryStrToDateTime("2001-02-03 25:00", v));
}

}  // namespace
