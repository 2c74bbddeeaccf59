#pragma once

#include <string>

#include "framework/format_settings.h"

namespace patient_text {
// The age between dateOfBirth and date in the form chosen by AgeFormatMode: 0 years and
// months joined by ":", 1 decimal years (3 decimals), 2 months and days joined by ":",
// 3 decimal months (2 decimals), 4 whole days. A year is 365.2425 days, a month
// 30.436875 days.
std::string FormatAge(TDateTime date, TDateTime dateOfBirth);
// The first letters of the blank-separated words of s.
std::string WordInitials(const std::string& s);
}  // namespace patient_text
