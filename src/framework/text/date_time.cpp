/*
 * Converts between TDateTime values and calendar fields, and writes and reads both as text.
 * Encoding and decoding of dates pass through a day number counted from 1970-01-01, which a
 * constant shifts to the TDateTime base; decoding first parts the day from the time of day with
 * Split. FormatDateTime decodes a value once and then walks the picture from left to right. The
 * text readers only collect integers and leave the range checks to TryEncodeDate and
 * TryEncodeTime, which write their result on success alone, so a refused text leaves the caller's
 * value as it was.
 */
#include "framework/text/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr double MSecsPerDay = 86400000.0;
constexpr const char* ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* LongMonthNames[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
constexpr const char* ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
  // January and February count as the last months of the year before, which puts the leap day at
  // the very end of the shifted year.
  y -= m <= 2;
  // Integer division rounds towards zero, so a negative year is moved down by 399 first to land in
  // the right 400-year era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March as 0. For 3 February the month index is 11: (153 * 11 +
  // 2) / 5 = 337, plus 3 - 1 gives 339.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step: era, year of the era, day of the year from 1 March, then
// month and day. Both functions must keep the same constants.
void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days passed so far are taken out of doe before the division, so that 365 fits every
  // year of the era.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index from March as 0; indexes 10 and 11 are January and February, which belong to the
  // next calendar year, hence the (m <= 2) added below.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr int64_t DaysFrom1970To1899 = -25569;  // 1899-12-30 relative to 1970-01-01

// Whole days and milliseconds of a TDateTime; a negative value counts days backwards
// while its fraction is still the time of day.
void Split(TDateTime value, int64_t& days, int64_t& msecs)
{
  // Truncation, not floor, keeps the time of day right for negative values: -1.25 is day -1 at
  // 06:00.
  const double whole = std::trunc(value);
  double frac = std::fabs(value - whole);
  msecs = static_cast<int64_t>(std::llround(frac * MSecsPerDay));
  days = static_cast<int64_t>(whole);
  // Rounding to milliseconds can fill the whole day: 0.9999999999 gives 86400000, which becomes
  // 00:00 of the next day. For a negative value the carry goes away from zero, as its days do.
  if (msecs >= 86400000) {
    msecs -= 86400000;
    days += value < 0 ? -1 : 1;
  }
}

std::string Pad(int value, int width)
{
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// Length of the run of one letter from position i, whatever its case. The letter must be passed in
// lower case already.
int CountRun(std::string_view s, size_t i, char lower)
{
  int n = 0;
  while (i + n < s.size() && std::tolower(static_cast<unsigned char>(s[i + n])) == lower) ++n;
  return n;
}

// Reads whole numbers parted by one separator, with blanks allowed around each number. The vector
// is emptied first, and on a false answer it may hold the numbers read so far.
bool ReadNumbers(std::string_view text, char separator, std::vector<int>& numbers)
{
  numbers.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    int v = 0, digits = 0;
    // Nine digits at most keep v within an int; a tenth digit is then met where a separator is due
    // and the text is refused.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9) {
      v = v * 10 + (text[i++] - '0');
      ++digits;
    }
    if (digits == 0) return false;
    numbers.push_back(v);
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size()) {
      if (text[i] != separator) return false;
      ++i;
    }
  }
  return !numbers.empty();
}

}  // namespace

bool IsLeapYear(int year)
{
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
  // The month indexes this table unchecked, so callers must pass 1 to 12.
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
  // The month is tested before DaysInMonth runs, as that call would otherwise read outside its
  // table.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  // 1970-01-01 has day number 0 and so becomes 25569.
  date = static_cast<double>(DaysFromCivil(year, month, day) - DaysFrom1970To1899);
  return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time)
{
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return false;
  // 18:00 is 64800000 ms, and divided by 86400000 gives 0.75.
  time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
  TDateTime t = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, t))
    throw EConvertError("Invalid argument to time encode");
  return t;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
  int64_t days = 0, msecs = 0;
  // Split rounds to the millisecond before the day is taken, so a value just short of midnight
  // gives the next date here and 00:00 in DecodeTime, and the two agree.
  Split(date, days, msecs);
  CivilFromDays(days + DaysFrom1970To1899, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond)
{
  int64_t days = 0, msecs = 0;
  Split(time, days, msecs);
  // 3723004 ms comes apart as 4 ms, 3 s, 2 min and 1 h.
  millisecond = static_cast<int>(msecs % 1000);
  second = static_cast<int>(msecs / 1000 % 60);
  minute = static_cast<int>(msecs / 60000 % 60);
  hour = static_cast<int>(msecs / 3600000);
}

TDateTime Now()
{
  using namespace std::chrono;
  // The clock is read once, so that the calendar fields and the milliseconds describe the same
  // instant.
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int ms =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

TDateTime Date()
{
  return std::floor(Now());
}

TDateTime DateOf(TDateTime value)
{
  return std::trunc(value);
}

std::string FormatDateTime(std::string_view picture, TDateTime value, const TFormatSettings& s)
{
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  DecodeDate(value, y, mo, d);
  DecodeTime(value, h, mi, sec, ms);
  int64_t days = 0, msecs = 0;
  Split(value, days, msecs);
  // The sum is the day number from 1970-01-01, a Thursday (4). Adding 11, which is 4 + 7, also
  // lifts a negative remainder above zero: for day 0 the remainder is -5, and -5 + 11 = 6, a
  // Saturday.
  const int weekday = static_cast<int>(((days + DaysFrom1970To1899) % 7 + 11) % 7);  // 0 = Sunday

  std::string out;
  bool afterHour = false;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '\'' || c == '"') {
      const size_t end = picture.find(c, i + 1);
      // A quote without its partner copies the rest of the picture, and i then moves past the end,
      // which ends the loop.
      const size_t stop = end == std::string_view::npos ? picture.size() : end;
      out += picture.substr(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // Both formats are pictures themselves and run through this function with the same settings.
    // The time is left out at exact midnight.
    if (lc == 'c') {
      out += FormatDateTime(s.ShortDateFormat, value, s);
      if (msecs != 0) out += " " + FormatDateTime(s.LongTimeFormat, value, s);
      ++i;
      continue;
    }
    // This test must come before the runs are counted, or the "m" of "am/pm" would be taken for a
    // month. Mixed case such as "Am/Pm" does not match.
    if (picture.substr(i).size() >= 5 &&
        (picture.substr(i, 5) == "am/pm" || picture.substr(i, 5) == "AM/PM")) {
      const bool upper = c == 'A';
      out += h < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    const int n = CountRun(picture, i, lc);
    switch (lc) {
      // One or two letters give 2001 as "01", three or more as "2001".
      case 'y': out += n <= 2 ? Pad(y % 100, 2) : Pad(y, 4); break;
      case 'm':
        if (afterHour && n <= 2)
          out += n == 1 ? std::to_string(mi) : Pad(mi, 2);
        else if (n >= 4)
          out += LongMonthNames[mo - 1];
        else if (n == 3)
          out += ShortMonthNames[mo - 1];
        else
          out += n == 1 ? std::to_string(mo) : Pad(mo, 2);
        break;
      case 'd':
        if (n >= 4)
          out += LongDayNames[weekday];
        else if (n == 3)
          out += ShortDayNames[weekday];
        else
          out += n == 1 ? std::to_string(d) : Pad(d, 2);
        break;
      case 'h': out += n == 1 ? std::to_string(h) : Pad(h, 2); break;
      case 'n': out += n == 1 ? std::to_string(mi) : Pad(mi, 2); break;
      case 's': out += n == 1 ? std::to_string(sec) : Pad(sec, 2); break;
      // 7 ms is "7" for "z" and "007" for "zzz".
      case 'z': out += n >= 3 ? Pad(ms, 3) : std::to_string(ms); break;
      case '/': out.append(static_cast<size_t>(n), s.DateSeparator); break;
      case ':': out.append(static_cast<size_t>(n), s.TimeSeparator); break;
      // Copied from the picture itself, not from lc, so that the case of other letters is kept.
      default: out.append(picture.substr(i, static_cast<size_t>(n))); break;
    }
    // Only letters end the state after an hour, so the ":" in "hh:mm" leaves it set and "mm" gives
    // minutes; the "mm" itself then clears it.
    if (lc == 'h')
      afterHour = true;
    else if (std::isalpha(static_cast<unsigned char>(lc)))
      afterHour = false;
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string DateToStr(TDateTime value, const TFormatSettings& s)
{
  return FormatDateTime(s.ShortDateFormat, value, s);
}

bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& s)
{
  std::vector<int> numbers;
  if (!ReadNumbers(text, s.DateSeparator, numbers) || numbers.size() < 2 || numbers.size() > 3)
    return false;
  // Order of year, month and day as they appear in the short date format.
  std::string order;
  // Only the first of each letter counts: "dd/mm/yyyy" gives "dmy".
  for (char c : s.ShortDateFormat) {
    const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lc == 'y' || lc == 'm' || lc == 'd') && order.find(lc) == std::string::npos) order += lc;
  }
  // A format lacking one of the three letters falls back to year, month, day. The code below
  // relies on three entries and on finding a 'y'.
  if (order.size() != 3) order = "ymd";
  int y = 0, m = 0, d = 0;
  // With "yyyy-mm-dd", the text "03-02" is read in the order "md" and means 2 March of this year.
  if (numbers.size() == 2) {
    int dummy = 0;
    DecodeDate(Date(), y, dummy, dummy);
    order.erase(order.find('y'), 1);
  }
  for (size_t k = 0; k < numbers.size(); ++k) {
    switch (order[k]) {
      case 'y': y = numbers[k]; break;
      case 'm': m = numbers[k]; break;
      default: d = numbers[k]; break;
    }
  }
  return TryEncodeDate(y, m, d, value);
}

bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& s)
{
  std::string_view main = text;
  int ms = 0;
  // Where '.' is itself the time separator it cannot also start the milliseconds, so none are
  // read.
  const size_t dot = s.TimeSeparator == '.' ? std::string_view::npos : text.find('.');
  if (dot != std::string_view::npos) {
    main = text.substr(0, dot);
    std::vector<int> frac;
    // The zero character as separator means that a single number is expected. It is a count of
    // milliseconds, not a decimal fraction: ".5" is 5 ms, and more than 999 is refused by
    // TryEncodeTime.
    if (!ReadNumbers(text.substr(dot + 1), '\0', frac) || frac.size() != 1) return false;
    ms = frac[0];
  }
  std::vector<int> numbers;
  if (!ReadNumbers(main, s.TimeSeparator, numbers) || numbers.size() < 2 || numbers.size() > 3)
    return false;
  return TryEncodeTime(numbers[0], numbers[1], numbers.size() > 2 ? numbers[2] : 0, ms, value);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& s)
{
  size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  // Leading blanks must go first, because the next blank found is taken as the end of the date.
  text.remove_prefix(b);
  const size_t blank = text.find(' ');
  TDateTime date = 0, time = 0;
  if (blank == std::string_view::npos) return TryStrToDate(text, value, s);
  if (!TryStrToDate(text.substr(0, blank), date, s) ||
      !TryStrToTime(text.substr(blank + 1), time, s))
    return false;
  value = date + time;
  return true;
}
