/*
 * Checks one age in five text forms at once: each row gives a day count from birth and the text
 * expected for modes 0 to 4, and modes on either side of that range give an empty string.
 */
#include "math/text/age_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatAge, EveryFormatForHandWorkedAges)
{
  TFormatSettings locale;
  locale.DecimalSeparator = '.';
  const struct {
    double days;
    const char* texts[5];
  } cases[] = {
      {400, {"1:1", "1.095", "13:4", "13.14", "400"}},
      {-400, {"-1:1", "-1.095", "-13:4", "-13.14", "-400"}},
      {3652, {"10:0", "9.999", "119:30", "119.99", "3652"}},  // months round up to 12
      {0, {"0:0", "0.000", "0:0", "0.00", "0"}},
      {400.9, {"1:1", "1.095", "13:4", "13.14", "400"}},  // whole days only
      {-0.5, {"0:0", "0.000", "0:0", "0.00", "0"}},
  };
  // The day difference is taken before its fraction is dropped: 29999.5 - 30000 = -0.5 becomes 0,
  // whereas truncating both dates first would give -1.
  const double birth = 30000;
  for (const auto& c : cases)
    for (int mode = 0; mode < 5; ++mode)
      EXPECT_EQ(FormatAge(birth + c.days, birth, mode, locale), c.texts[mode])
          << c.days << " " << mode;
  EXPECT_EQ(FormatAge(birth + 400, birth, 5, locale), "");
  EXPECT_EQ(FormatAge(birth + 400, birth, -1, locale), "");

  locale.DecimalSeparator = ',';
  EXPECT_EQ(FormatAge(birth + 400, birth, 1, locale), "1,095");
  EXPECT_EQ(FormatAge(birth + 400, birth, 3, locale), "13,14");
}

}  // namespace
