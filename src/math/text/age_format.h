#pragma once

#include <cstdint>
#include <string>

#include "framework/text/format_settings.h"

// The text of an age from date2 to date1 (date-time values in days; d = the whole days
// of date1 - date2, truncated toward zero). A year is 365.2425 days, a month a twelfth
// of it (30.436875 days); sep is the translatable text ":". By ageFormat (the setting
// "Age Format"):
//   0  years sep months, months rounded half to even, 12 carried into the years ("1:1")
//   1  fractional years, "%-.3f"        ("1.095")
//   2  whole months sep whole days      ("13:4")
//   3  fractional months, "%-.2f"       ("13.14")
//   4  days                              ("400")
// "-" leads negative ages; any other ageFormat gives an empty text. Numbers use the
// decimal separator of the given settings (by default the user's locale).
std::string FormatAge(TDateTime date1, TDateTime date2, int32_t ageFormat);
std::string FormatAge(TDateTime date1, TDateTime date2, int32_t ageFormat,
                      const TFormatSettings& locale);
