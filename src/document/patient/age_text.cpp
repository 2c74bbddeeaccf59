/*
 * Turns two dates into an age text, and a name into its initials. FormatAge counts whole days
 * first and derives each form from that count, reading the form from the global AgeFormatMode.
 */
#include "document/patient/age_text.h"

#include <cmath>

#include "document/patient/display_defaults.h"

namespace patient_text {

std::string FormatAge(TDateTime date, TDateTime dateOfBirth)
{
  constexpr double year = 365.2425;
  constexpr double month = 30.436875;
  // Dropping the time of day from both dates makes the age change at midnight.
  const double days = std::floor(date) - std::floor(dateOfBirth);
  switch (AgeFormatMode) {
    case 1:
      return Format("%-.3f", {days / year});
    case 2: {
      const double months = std::floor(days / month);
      return Format("%d:%d", {static_cast<int>(months),
                              static_cast<int>(std::floor(days - months * month))});
    }
    case 3:
      return Format("%-.2f", {days / month});
    case 4:
      return Format("%d", {static_cast<int>(days)});
    default: {
      // 400 days give 1 year and 34.76 days over, so "1:1". Twelve months make exactly one year,
      // which keeps the month part within 0 to 11.
      const double years = std::floor(days / year);
      return Format("%d:%d", {static_cast<int>(years),
                              static_cast<int>(std::floor((days - years * year) / month))});
    }
  }
}

std::string WordInitials(const std::string& s)
{
  std::string result;
  bool atWordStart = true;
  for (char c : s) {
    if (c == ' ') {
      // A run of blanks just sets this again, so it adds no letter.
      atWordStart = true;
    } else {
      if (atWordStart) result += c;
      atWordStart = false;
    }
  }
  return result;
}

}  // namespace patient_text
