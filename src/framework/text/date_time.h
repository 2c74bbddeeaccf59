#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/text/format_settings.h"

// Calendar dates and times as TDateTime (days since 1899-12-30, fraction = time of day).

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError "Invalid argument to date encode" for an invalid date.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The local date and time now, and today's date.
TDateTime Now();
TDateTime Date();
// The day of value, its time of day dropped (before 1899-12-30 the day is the whole part
// towards zero, as the time of day counts away from it).
TDateTime DateOf(TDateTime value);

// Formats with the classic picture letters (case-insensitive): yyyy yy, mmmm mmm mm m,
// dddd ddd dd d, hh h, nn n, ss s, zzz z, "am/pm"; an "m" right after an hour is
// minutes; "/" is the date separator and ":" the time separator of the settings;
// text in quotes is copied. "c" gives the short date and long time.
std::string FormatDateTime(std::string_view picture, TDateTime value,
                           const TFormatSettings& settings = FileFormatSettings);
std::string DateToStr(TDateTime value, const TFormatSettings& settings = FileFormatSettings);

// Reads a date whose numbers are separated by the settings' date separator, in the
// order of year, month and day of the short date format; two numbers mean the current
// year. Years below 100 are taken as written.
bool TryStrToDate(std::string_view text, TDateTime& value,
                  const TFormatSettings& settings = FileFormatSettings);
// Reads "h:n[:s[.z]]" with the settings' time separator.
bool TryStrToTime(std::string_view text, TDateTime& value,
                  const TFormatSettings& settings = FileFormatSettings);
// A date, optionally followed by blanks and a time.
bool TryStrToDateTime(std::string_view text, TDateTime& value,
                      const TFormatSettings& settings = FileFormatSettings);
