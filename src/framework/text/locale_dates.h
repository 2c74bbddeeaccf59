#pragma once

#include <string>
#include <string_view>

// The user's regional order of day, month and year, read from the locale's date and
// time formats (strftime conversions such as "%d.%m.%Y" and "%H.%M.%S").

// A locale's date format as a short date format of this program ("dd/mm/yyyy", the
// '/' standing for the date separator) and its date separator: the fields in the
// locale's order, day and month with two digits and the year always with four (a year
// shown with two would be read back as a year of the first century), and the first
// character after the first field as separator when it is ASCII punctuation, else '-'.
// False, leaving both untouched, unless day, month and year each appear once.
bool LocaleShortDate(std::string_view dateFormat, std::string& shortDateFormat,
                     char& dateSeparator);

// The character that follows the hours in a locale's time format, when it is ASCII
// punctuation; ':' otherwise.
char LocaleTimeSeparator(std::string_view timeFormat);

// Whether a locale name is the portable C or POSIX locale, which stands for no
// regional choice of the user.
bool IsPortableLocaleName(std::string_view name);
