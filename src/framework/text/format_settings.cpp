/*
 * Supplies the locale-dependent settings and converts numbers to and from text with them.
 * Floating-point output goes through TDecimalDigits for its rounding, while input is brought to
 * one plain notation before it is parsed. Format walks its format string, fetches widths,
 * precisions and values from one argument list in turn, and hands each value to FormatOne. On the
 * reading side the Try functions do the work and write their result on success alone; the others
 * wrap them and raise EConvertError or return a fallback.
 */
#include "framework/text/format_settings.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <langinfo.h>

#include "framework/text/decimal_digits.h"
#include "framework/text/locale_dates.h"

// Shared by the whole program, and the default argument of the date functions. Until
// InitFileFormatSettings has run it holds the plain defaults of TFormatSettings.
TFormatSettings FileFormatSettings;

TFormatSettings DefaultLocaleFormatSettings()
{
  TFormatSettings s;
  // The locale as the user set it, without changing the process's own C locale.
  locale_t loc = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  // Without a usable locale the defaults of TFormatSettings stand.
  if (!loc) return s;
  const char* dec = nl_langinfo_l(RADIXCHAR, loc);
  const char* grp = nl_langinfo_l(THOUSEP, loc);
  // A separator is a single char, so one that takes several bytes, as a no-break space does in
  // UTF-8, is passed over and the default stays.
  if (dec && std::strlen(dec) == 1) s.DecimalSeparator = dec[0];
  if (grp && std::strlen(grp) == 1) s.ThousandSeparator = grp[0];
  // The portable C locale is no regional choice: dates keep the program's own order.
  const char* timeLocale = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc);
  if (!IsPortableLocaleName(timeLocale ? timeLocale : "")) {
    if (const char* dateFormat = nl_langinfo_l(D_FMT, loc))
      LocaleShortDate(dateFormat, s.ShortDateFormat, s.DateSeparator);
    if (const char* timeFormat = nl_langinfo_l(T_FMT, loc))
      s.TimeSeparator = LocaleTimeSeparator(timeFormat);
  }
  // The strings from nl_langinfo_l belong to loc, so it may be freed only after the last of them
  // has been read.
  freelocale(loc);
  return s;
}

void InitFileFormatSettings()
{
  TFormatSettings s = DefaultLocaleFormatSettings();
  s.DecimalSeparator = '.';
  s.ThousandSeparator = ',';
  s.DateSeparator = '-';
  s.ShortDateFormat = "yyyy-mm-dd";
  // Here "mm" follows an hour and means minutes, while in the date format above it means the
  // month.
  s.LongTimeFormat = "hh:mm:ss.zzz";
  FileFormatSettings = s;
}

namespace {

// Never returns, so FormatOne needs no return value after calling it.
[[noreturn]] void BadFormat(std::string_view format)
{
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

[[noreturn]] void FieldTooLarge(std::string_view format)
{
  throw EConvertError("Format '" + std::string(format) + "': a width or precision above " +
                      std::to_string(kFormatFieldLimit) + " is not supported");
}

std::string NonFinite(double v)
{
  // NaN is tested first because it compares false with everything and would otherwise come out as
  // "INF".
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

void InsertThousands(std::string& intPart, char separator)
{
  // Works from the right, so that an insertion does not shift the places still to come: "1234567"
  // gets a comma at 4, then at 1, and becomes "1,234,567".
  for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
    intPart.insert(static_cast<size_t>(i), 1, separator);
}

// Fixed notation with exactly the given number of decimals: 1234.5 with two decimals and grouping
// is "1,234.50".
std::string FormatFixed(double v, int decimals, bool thousands, const TFormatSettings& s)
{
  if (!std::isfinite(v)) return NonFinite(v);
  TDecimalDigits d = ToDecimalDigits(v);
  d.RoundToDecimals(decimals);
  std::string intPart = d.IntegerDigits();
  // IntegerDigits is empty for values below 1.
  if (intPart.empty()) intPart = "0";
  if (thousands) InsertThousands(intPart, s.ThousandSeparator);
  // The sign is decided after rounding, so -0.004 to two decimals is "0.00" without a minus.
  std::string out = (d.negative && !d.IsZero()) ? "-" : "";
  out += intPart;
  if (decimals > 0) {
    out += s.DecimalSeparator;
    out += d.FractionDigits(decimals);
  }
  return out;
}

// The zero fill leaves the sign out of the count: -5 with three digits is "-005".
std::string ExponentText(int exponent, bool alwaysSign, int minDigits)
{
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  if (exponent < 0) return "-" + digits;
  return alwaysSign ? "+" + digits : digits;
}

std::string FormatScientific(double v, int digits, const TFormatSettings& s)
{
  if (!std::isfinite(v)) return NonFinite(v);
  if (digits < 1) digits = 1;
  TDecimalDigits d = ToDecimalDigits(v);
  d.RoundToSignificant(digits);
  std::string mant = d.digits.empty() ? std::string("0") : d.digits;
  // Rounding strips trailing zeros, and this restores them to the full count.
  mant.resize(static_cast<size_t>(digits), '0');
  // The stored exponent belongs to 0.d1d2..., and moving the first digit before the point lowers
  // it by one.
  const int exponent = d.IsZero() ? 0 : d.exponent - 1;
  std::string out = (d.negative && !d.IsZero()) ? "-" : "";
  out += mant[0];
  if (digits > 1) {
    out += s.DecimalSeparator;
    out += mant.substr(1);
  }
  return out + "E" + ExponentText(exponent, true, 3);
}

// The shortest form within the given significant digits: no trailing zeros, and an exponent only
// for very large or small values.
std::string FormatGeneral(double v, int precision, const TFormatSettings& s)
{
  if (!std::isfinite(v)) return NonFinite(v);
  // A precision that is not given (-1) or out of range becomes 15.
  if (precision <= 0 || precision > 18) precision = 15;
  TDecimalDigits d = ToDecimalDigits(v);
  d.RoundToSignificant(precision);
  if (d.IsZero()) return "0";
  std::string out = d.negative ? "-" : "";
  // With 15 digits, 1E14 is still written out in full and 1E15 takes the exponent form; at the
  // small end 0.0001 is written out and 0.00001 becomes "1E-5".
  if (d.exponent > precision || d.exponent < -3) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += s.DecimalSeparator;
      out += d.digits.substr(1);
    }
    return out + "E" + ExponentText(d.exponent - 1, false, 0);
  }
  std::string intPart = d.IntegerDigits();
  out += intPart.empty() ? "0" : intPart;
  // The digits left after the point: 0.05 has one digit and exponent -1, so two decimals, "05".
  // Whole numbers give zero or less and get no separator.
  const int fracLen = static_cast<int>(d.digits.size()) - d.exponent;
  if (fracLen > 0) {
    out += s.DecimalSeparator;
    out += d.FractionDigits(fracLen);
  }
  return out;
}

// One parsed "%" directive; -1 marks an index, width or precision that was not given.
struct Directive {
  int index = -1;
  bool leftAlign = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

// The width is a minimum counted in bytes; longer text is never cut.
std::string Pad(std::string text, const Directive& dir)
{
  if (dir.width > static_cast<int>(text.size())) {
    const size_t fill = static_cast<size_t>(dir.width) - text.size();
    if (dir.leftAlign)
      text.append(fill, ' ');
    else
      text.insert(0, fill, ' ');
  }
  return text;
}

// For integers the precision is a minimum number of digits, with the sign outside it: -5 with
// precision 3 is "-005".
std::string IntegerText(std::string digits, bool negative, int precision)
{
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// Makes the text of one argument without its width, which Pad adds afterwards. An argument whose
// kind does not suit the type letter raises EConvertError; integers are not converted for the
// floating-point letters.
std::string FormatOne(const Directive& dir, const TFormatArg& arg, std::string_view format,
                      const TFormatSettings& s)
{
  using Kind = TFormatArg::Kind;
  switch (dir.type) {
    case 'd': {
      if (arg.kind() == Kind::Float || arg.kind() == Kind::String) BadFormat(format);
      // Unsigned arguments keep their own path, as values above INT64_MAX would not survive a
      // signed read.
      if (arg.kind() == Kind::UInt)
        return IntegerText(std::to_string(arg.asUInt()), false, dir.precision);
      const int64_t v = arg.asInt();
      // The negation is done in unsigned arithmetic because the lowest int64_t has no positive
      // counterpart.
      const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      return IntegerText(std::to_string(mag), v < 0, dir.precision);
    }
    case 'u':
      if (arg.kind() == Kind::Float || arg.kind() == Kind::String) BadFormat(format);
      return IntegerText(std::to_string(arg.kind() == Kind::Int ? static_cast<uint32_t>(arg.asInt())
                                                                : arg.asUInt()),
                         false, dir.precision);
    case 'x': {
      if (arg.kind() == Kind::Float || arg.kind() == Kind::String) BadFormat(format);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(arg.asUInt()));
      return IntegerText(buf, false, dir.precision);
    }
    case 'e':
    case 'f':
    case 'g':
    case 'n': {
      if (arg.kind() != Kind::Float) BadFormat(format);
      const double v = arg.asFloat();
      // Without a precision, 'e' writes 15 digits, and 'f' and 'n' two decimals; 'n' is 'f' with
      // grouping.
      if (dir.type == 'e') return FormatScientific(v, dir.precision < 0 ? 15 : dir.precision, s);
      if (dir.type == 'g') return FormatGeneral(v, dir.precision, s);
      return FormatFixed(v, dir.precision < 0 ? 2 : dir.precision, dir.type == 'n', s);
    }
    case 's': {
      if (arg.kind() != Kind::String) BadFormat(format);
      std::string text(arg.asString());
      // For strings the precision is a maximum length in bytes.
      if (dir.precision >= 0 && static_cast<size_t>(dir.precision) < text.size())
        text.resize(static_cast<size_t>(dir.precision));
      return text;
    }
    default: BadFormat(format);
  }
}

// The decimal exponent of the first significant digit of "[sign]digits[.digits][e[sign]digits]"
// (saturated far beyond the double range).
long long LeadingDigitExponent(const std::string& number)
{
  // Only a lower-case 'e' is looked for, which is what TryStrToFloat puts into its normalised
  // text.
  const size_t ePos = number.find('e');
  const size_t mantEnd = ePos == std::string::npos ? number.size() : ePos;
  long long exponent = 0;
  if (ePos != std::string::npos) {
    size_t k = ePos + 1;
    const bool negative = k < number.size() && number[k] == '-';
    if (k < number.size() && (number[k] == '-' || number[k] == '+')) ++k;
    // Stopping at a million keeps a very long exponent from overflowing, and its sign still tells
    // large from small.
    for (; k < number.size() && exponent < 1000000; ++k)
      exponent = exponent * 10 + (number[k] - '0');
    exponent = negative ? -exponent : exponent;
  }
  // Both positions are held to the end of the mantissa, which covers a number without a point and
  // keeps digits of the exponent from being taken for the mantissa's.
  const size_t point = std::min(number.find('.'), mantEnd);
  const size_t first = std::min(number.find_first_of("123456789"), mantEnd);
  // "123.4e400" has its point at 3 and first digit at 0, so 2 + 400 = 402; "0.001e-400" gives -3 -
  // 400 = -403.
  const long long lead = first < point ? static_cast<long long>(point - first) - 1
                                       : -static_cast<long long>(first - point);
  return lead + exponent;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings)
{
  return Format(format, std::vector<TFormatArg>(args), settings);
}

// Directives have the form "%[index:][-][width][.precision]type", and "%%" is a percent sign. The
// variable next is the argument due next; a '*' and each finished directive move it on by one.
std::string Format(std::string_view format, const std::vector<TFormatArg>& list,
                   const TFormatSettings& settings)
{
  std::string out;
  size_t next = 0;
  size_t i = 0;
  // A width or precision beyond kFormatFieldLimit is refused before any text is made.
  auto readNumber = [&](int& target) {
    if (i < format.size() && format[i] == '*') {
      ++i;
      if (next >= list.size() || list[next].kind() != TFormatArg::Kind::Int) BadFormat(format);
      // The range is checked on the 64-bit value, before the cast to int could cut it.
      const int64_t value = list[next++].asInt();
      if (value > kFormatFieldLimit || value < -kFormatFieldLimit) FieldTooLarge(format);
      target = static_cast<int>(value);
      return;
    }
    // Without digits the target keeps what it had: -1 for a width, 0 for a precision given as a
    // bare '.'.
    if (i >= format.size() || format[i] < '0' || format[i] > '9') return;
    target = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      target = target * 10 + (format[i++] - '0');
      // Checked after every digit, so that a long run of digits is stopped early.
      if (target > kFormatFieldLimit) FieldTooLarge(format);
    }
  };
  while (i < format.size()) {
    const char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    Directive dir;
    // The first number may be an index or a width, and only a ':' after it tells which. "%1:-8s"
    // reads 1, moves it to the index, takes the '-', and then reads 8 as the width; in "%8s" the 8
    // stays as the width.
    int number = -1;
    readNumber(number);
    if (i < format.size() && format[i] == ':') {
      ++i;
      dir.index = number;
      number = -1;
    }
    if (i < format.size() && format[i] == '-') {
      dir.leftAlign = true;
      ++i;
    }
    if (number < 0) readNumber(number);
    dir.width = number;
    if (i < format.size() && format[i] == '.') {
      ++i;
      dir.precision = 0;
      readNumber(dir.precision);
    }
    if (i >= format.size()) BadFormat(format);
    dir.type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
    // An explicit index also moves the place from which later directives go on: "%1:s %s" uses
    // arguments 1 and 2, counted from 0.
    if (dir.index >= 0) next = static_cast<size_t>(dir.index);
    // Catches both an index outside the list and a list that has run out.
    if (next >= list.size()) BadFormat(format);
    out += Pad(FormatOne(dir, list[next++], format, settings), dir);
  }
  return out;
}

std::string FloatToStr(double value, const TFormatSettings& settings)
{
  // Fifteen digits hide the binary remainder, so 0.1 + 0.2 is "0.3"; two neighbouring doubles may
  // therefore give the same text.
  return FormatGeneral(value, 15, settings);
}

std::string IntToStr(int64_t value)
{
  return std::to_string(value);
}

// Reads a number that must fill the whole text apart from blanks and tabs around it. Grouping is
// not accepted, and INF and NAN may be in either case.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings)
{
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  std::string t(text.substr(b, e - b));
  if (t.empty()) return false;
  std::string upper;
  for (char ch : t) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper == "INF" || upper == "+INF") {
    value = HUGE_VAL;
    return true;
  }
  if (upper == "-INF") {
    value = -HUGE_VAL;
    return true;
  }
  if (upper == "NAN") {
    value = std::nan("");
    return true;
  }
  // Accept only sign, digits, one decimal separator and an exponent; map the
  // settings' separator to '.' for the exact conversion.
  std::string normal;
  size_t k = 0;
  // t is known not to be empty here, so its first character can be read.
  if (t[k] == '+' || t[k] == '-') normal += t[k++];
  bool digits = false, point = false;
  for (; k < t.size(); ++k) {
    const char ch = t[k];
    if (ch >= '0' && ch <= '9') {
      digits = true;
      normal += ch;
    } else if (ch == settings.DecimalSeparator && !point) {
      // A second separator, or a '.' where the settings use ',', ends this loop and fails at the
      // length test further down.
      point = true;
      normal += '.';
    } else
      break;
  }
  // ".5" and "5." pass, while a sign or a separator alone does not.
  if (!digits) return false;
  if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
    normal += 'e';
    ++k;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) normal += t[k++];
    bool expDigits = false;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') {
      normal += t[k++];
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (k != t.size()) return false;
  // std::from_chars takes a leading '-' but no '+'.
  const char* first = normal.data() + (normal[0] == '+' ? 1 : 0);
  double parsed = 0;
  const auto res = std::from_chars(first, normal.data() + normal.size(), parsed);
  // The error does not tell overflow from underflow and leaves parsed unset, so the size of the
  // number decides: "1e400" gives infinity, "1e-400" zero.
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow gives an infinity, underflow zero, as the floating-point unit would.
    const bool negative = normal[0] == '-';
    parsed = LeadingDigitExponent(normal) < 0 ? (negative ? -0.0 : 0.0)
                                              : (negative ? -HUGE_VAL : HUGE_VAL);
  } else if (res.ec != std::errc() || res.ptr != normal.data() + normal.size())
    return false;
  value = parsed;
  return true;
}

double StrToFloat(std::string_view text, const TFormatSettings& settings)
{
  double v = 0;
  if (!TryStrToFloat(text, v, settings))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

double StrToFloatDef(std::string_view text, double fallback, const TFormatSettings& settings)
{
  double v = 0;
  return TryStrToFloat(text, v, settings) ? v : fallback;
}

namespace {

// An integer's text split into its sign, its base and the magnitude of its digits.
struct TIntegerText {
  bool negative = false, hex = false;
  uint64_t magnitude = 0;
};

// Accepts decimal digits, or hexadecimal ones after "$" or "0x", each with an optional sign in
// front: "-$10" is -16. Range checks for the signed types are left to the callers.
bool SplitIntegerText(std::string_view text, TIntegerText& out)
{
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view t = text.substr(b, e - b);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    out.negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (!t.empty() && t[0] == '$') {
    out.hex = true;
    t.remove_prefix(1);
  } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    out.hex = true;
    t.remove_prefix(2);
  }
  // Covers empty text as well as a sign or a "$" alone.
  if (t.empty()) return false;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), out.magnitude, out.hex ? 16 : 10);
  // Everything must be used up, so "12a" fails, as does a second sign or a magnitude beyond 64
  // bits.
  return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

}  // namespace

bool TryStrToInt64(std::string_view text, int64_t& value)
{
  TIntegerText t;
  if (!SplitIntegerText(text, t)) return false;
  // The negative side reaches one further than the positive one.
  const uint64_t limit = t.negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
  if (t.magnitude > limit) return false;
  // Subtracting in unsigned arithmetic lets the lowest int64_t through without a signed overflow.
  value = t.negative ? static_cast<int64_t>(0 - t.magnitude) : static_cast<int64_t>(t.magnitude);
  return true;
}

bool TryStrToInt(std::string_view text, int32_t& value)
{
  TIntegerText t;
  if (!SplitIntegerText(text, t)) return false;
  // Unsigned hexadecimal digits are the integer's 32 bits: "$FFFFFFFF" is -1, so that a
  // colour written as its bit pattern reads back.
  if (t.hex && !t.negative && t.magnitude <= UINT32_MAX) {
    value = static_cast<int32_t>(static_cast<uint32_t>(t.magnitude));
    return true;
  }
  // Decimal and signed hexadecimal texts must fit the signed range: "4294967295" is refused
  // although "$FFFFFFFF" is read as -1.
  const uint64_t limit = t.negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
  if (t.magnitude > limit) return false;
  // Widened to 64 bits first, so that 2147483648 can be negated before it is narrowed.
  value = static_cast<int32_t>(t.negative ? 0 - int64_t(t.magnitude) : int64_t(t.magnitude));
  return true;
}

int32_t StrToInt(std::string_view text)
{
  int32_t v = 0;
  if (!TryStrToInt(text, v))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback)
{
  int32_t v = 0;
  // The fallback serves for numbers out of range as well as for malformed text.
  return TryStrToInt(text, v) ? v : fallback;
}
