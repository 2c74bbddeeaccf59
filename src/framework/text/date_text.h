#pragma once

#include <string>
#include <string_view>

#include "framework/text/format_settings.h"

// A date written in the user's short date format.
std::string UserShortDateText(TDateTime date);

// Reads a date typed by the user (patient properties, patient creation, data import).
// A text holding the locale's date separator is read in the locale's order of year,
// month and day; otherwise, or when that fails, the year (4 digits when the short date
// format holds "yyyy", else 2, taken as written), the 2-digit month and the 2-digit
// day are read at the positions of their first letters in the lower-cased short date
// format ("2001.02.03" with "yyyy/MM/dd" is 3 February 2001). Answers false, leaving
// date untouched, for text that gives no valid date of the years 1 to 9999.
bool TryParseDateText(std::string_view text, TDateTime& date);
// The same with the given locale settings in place of the user's.
bool TryParseDateText(std::string_view text, TDateTime& date, const TFormatSettings& locale);
// A dataset's date taken as the dataset dialog accepts it: a date in the locale's format,
// with or without a time of day, or else a date read as above.
bool TryParseDateTakenText(std::string_view text, TDateTime& date);
