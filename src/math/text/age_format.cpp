/*
 * Reduces two dates to a signed number of whole days and renders it in the layout that ageFormat
 * selects. The two-part layouts split the absolute value and put the sign in front once; the
 * others format the signed number directly. The shorter overload only supplies the default locale
 * settings.
 */
#include "math/text/age_format.h"

#include <cmath>
#include <cstdlib>

#include "framework/translation/resource_string.h"

namespace {

const ResourceString SAgeSeparator{"age_format.SAgeSeparator", ":"};

constexpr double DaysPerYear = 365.2425;
constexpr double DaysPerMonth = DaysPerYear / 12.0;

}  // namespace

std::string FormatAge(TDateTime date1, TDateTime date2, int32_t ageFormat)
{
  return FormatAge(date1, date2, ageFormat, DefaultLocaleFormatSettings());
}

std::string FormatAge(TDateTime date1, TDateTime date2, int32_t ageFormat,
                      const TFormatSettings& locale)
{
  const int64_t d = static_cast<int64_t>(std::trunc(date1 - date2));
  const std::string sign = d < 0 ? "-" : "";
  const double absDays = static_cast<double>(std::llabs(d));
  switch (ageFormat) {
    case 0: {
      const double y = absDays / DaysPerYear;
      int64_t years = static_cast<int64_t>(std::trunc(y));
      int64_t months = static_cast<int64_t>(std::nearbyint((y - std::trunc(y)) * 12.0));
      // Rounding can fill the year: 720 days are 1.971 years, the fraction gives 11.66 months and
      // rounds to 12, so the text becomes 2:0.
      if (months == 12) {
        years = static_cast<int64_t>(std::trunc(y + 1.0));
        months = 0;
      }
      return sign + Format("%d", {years}, locale) + SAgeSeparator.str() +
             Format("%d", {months}, locale);
    }
    case 1: return Format("%-.3f", {static_cast<double>(d) / DaysPerYear}, locale);
    case 2: {
      const double m = absDays / DaysPerMonth;
      const auto months = static_cast<int64_t>(std::trunc(m));
      // The fraction of a month stays below 30.44 days, so truncation gives at most 30 and no
      // carry is needed.
      const auto days = static_cast<int64_t>(std::trunc((m - std::trunc(m)) * DaysPerMonth));
      return sign + Format("%d", {months}, locale) + SAgeSeparator.str() +
             Format("%d", {days}, locale);
    }
    case 3: return Format("%-.2f", {static_cast<double>(d) / DaysPerMonth}, locale);
    case 4: return std::to_string(d);
    default: return {};
  }
}
