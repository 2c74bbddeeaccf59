#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Number formatting and parsing with the program's fixed conventions.
//
// Every file and the settings are written and read through FileFormatSettings so that
// numbers always use '.' as decimal separator, whatever the user's locale. The format
// routines follow the classic Pascal-style rules the stored files depend on:
//   "%g"    at most 15 significant digits (or the given precision), fixed notation while
//           the decimal exponent lies in -4..precision-1, else "d.dddE[-]x"; no trailing
//           zeros; "NAN", "INF", "-INF" for non-finite values.
//   "%e"    `precision` significant digits (default 15): one digit, the separator and
//           the rest, then "E", a sign and at least three exponent digits
//           ("%16.8e" of 1 is "  1.0000000E+000").
//   "%f"    fixed with `precision` decimals (default 2); "%n" adds thousands separators.
//   "%d" "%u" "%x" "%s" with width, "-" (left align), precision and "*" from arguments,
//   and an optional argument index ("%1:s").
// Decimal rounding is half away from zero on the shortest exact decimal expansion
// (17 significant digits), so 0.125 with two decimals gives 0.13.

class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  char DateSeparator = '-';
  char TimeSeparator = ':';
  std::string ShortDateFormat = "yyyy-mm-dd";
  std::string LongTimeFormat = "hh:mm:ss.zzz";
};

// The settings of the user's default locale: its decimal and thousands separators
// (LC_NUMERIC) and, unless it is the portable C locale, its order of day, month and
// year, date separator and time separator (LC_TIME, see locale_dates.h).
TFormatSettings DefaultLocaleFormatSettings();

// The fixed format of every file and the settings: the locale's settings with
// '.', ',', '-', "yyyy-mm-dd" and "hh:mm:ss.zzz"; the time separator stays the locale's.
extern TFormatSettings FileFormatSettings;
void InitFileFormatSettings();

// One argument of Format.
class TFormatArg {
public:
  enum class Kind { Int, UInt, Float, String };
  TFormatArg(int v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(long v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(unsigned v) : kind_(Kind::UInt), u_(v) {}
  TFormatArg(unsigned long v) : kind_(Kind::UInt), u_(v) {}
  TFormatArg(unsigned long long v) : kind_(Kind::UInt), u_(v) {}
  TFormatArg(float v) : kind_(Kind::Float), f_(v) {}
  TFormatArg(double v) : kind_(Kind::Float), f_(v) {}
  TFormatArg(const char* v) : kind_(Kind::String), s_(v) {}
  TFormatArg(const std::string& v) : kind_(Kind::String), s_(v) {}
  TFormatArg(std::string_view v) : kind_(Kind::String), s_(v) {}

  Kind kind() const { return kind_; }
  int64_t asInt() const { return kind_ == Kind::UInt ? static_cast<int64_t>(u_) : i_; }
  uint64_t asUInt() const { return kind_ == Kind::Int ? static_cast<uint64_t>(i_) : u_; }
  double asFloat() const { return f_; }
  std::string_view asString() const { return s_; }

private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double f_ = 0;
  std::string_view s_;
};

// The largest width or precision of a directive: larger ones would make texts of
// gigabytes.
constexpr int kFormatFieldLimit = 1000000;

// Formats like the classic Format routine (see above). Raises EConvertError
// ("Format '...' invalid or incompatible with argument") on a bad directive,
// a missing argument or an argument of the wrong kind, and when a width or precision is
// above kFormatFieldLimit.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args,
                   const TFormatSettings& settings = FileFormatSettings);
// The same with arguments gathered at run time (a script's values).
std::string Format(std::string_view format, const std::vector<TFormatArg>& args,
                   const TFormatSettings& settings = FileFormatSettings);

// Formats with a picture such as "0.###", "0.00", "#,##0.0", "0.00E+00";
// up to three sections "positive;negative;zero". Quoted text and other characters
// before and after the digits are copied. An empty picture formats as "%g".
std::string FormatFloat(std::string_view picture, double value,
                        const TFormatSettings& settings = FileFormatSettings);

// "%g" with 15 significant digits.
std::string FloatToStr(double value, const TFormatSettings& settings = FileFormatSettings);
std::string IntToStr(int64_t value);

// Reads a real number: optional blanks, sign, digits with the settings' decimal
// separator, optional exponent, optional blanks; also "INF", "-INF" and "NAN".
// StrToFloat raises EConvertError "'text' is not a valid floating point value".
bool TryStrToFloat(std::string_view text, double& value,
                   const TFormatSettings& settings = FileFormatSettings);
double StrToFloat(std::string_view text, const TFormatSettings& settings = FileFormatSettings);
double StrToFloatDef(std::string_view text, double fallback,
                     const TFormatSettings& settings = FileFormatSettings);

// Reads a decimal integer (optional blanks and sign) or a hexadecimal one with a leading
// "$" or "0x". StrToInt raises EConvertError "'text' is not a valid integer value"
// also when the value does not fit. For 32 bits, unsigned hexadecimal digits up to
// "$FFFFFFFF" are the bit pattern ("$80000000" is INT32_MIN, "$FFFFFFFF" is -1).
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);
int32_t StrToInt(std::string_view text);
int32_t StrToIntDef(std::string_view text, int32_t fallback);
