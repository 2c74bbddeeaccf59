/*
 * Writes a number after a picture such as "#,##0.00;(0.00);none", whose sections serve positive,
 * negative and zero values. FormatFloat picks the section, ParsePicture reduces it to counts,
 * flags and literal text, and FormatBody rounds the decimal digits and lays them out. Which
 * section applies to zero is known only after rounding, so a value may be formatted twice.
 */
#include <cmath>
#include <vector>

#include "framework/text/decimal_digits.h"
#include "framework/text/format_settings.h"

namespace {

// A section taken apart. Literal text goes to the prefix until the first digit place or point and
// to the suffix after it, so text standing between digit places is written behind the number.
struct Picture {
  std::string prefix, suffix;
  int intZeros = 0;  // '0' before the point: minimum integer digits
  int intPlaces = 0;  // '0' and '#' before the point
  int fracZeros = 0;  // '0' after the point: minimum decimals
  int fracPlaces = 0;  // '0' and '#' after the point: maximum decimals
  bool thousands = false;
  bool scientific = false;
  bool expAlwaysSign = false;
  int expDigits = 0;
  bool hasDigits = false;
};

// Cuts at each ';' outside quotes and keeps the quotes, which ParsePicture still needs. There is
// at least one section, if an empty one.
std::vector<std::string> SplitSections(std::string_view picture)
{
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : picture) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

Picture ParsePicture(const std::string& section)
{
  Picture p;
  bool afterPoint = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    std::string& literal = p.hasDigits ? p.suffix : p.prefix;
    if (c == '\'' || c == '"') {
      const size_t end = section.find(c, i + 1);
      literal += section.substr(i + 1, (end == std::string::npos ? section.size() : end) - i - 1);
      // i stays on the closing quote, and the loop's own step passes it.
      i = end == std::string::npos ? section.size() : end;
    } else if (p.scientific) {
      literal += c;
    } else if (c == '0' || c == '#') {
      p.hasDigits = true;
      if (afterPoint) {
        ++p.fracPlaces;
        // The last '0' sets the minimum, counting any '#' before it: "0.0#0" demands three
        // decimals.
        p.fracZeros = c == '0' ? p.fracPlaces : p.fracZeros;
      } else {
        ++p.intPlaces;
        p.intZeros += c == '0';
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      p.hasDigits = true;
    } else if (c == ',' && !afterPoint) {
      // A comma anywhere before the point turns grouping on; its position does not matter.
      p.thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      p.scientific = true;
      p.expAlwaysSign = section[i + 1] == '+';
      i += 2;
      while (i < section.size() && section[i] == '0') {
        ++p.expDigits;
        ++i;
      }
      // The inner loop stopped one past the last zero, and the outer loop steps on again.
      --i;
    } else {
      literal += c;
    }
  }
  return p;
}

std::string TrimFraction(std::string frac, int keep)
{
  while (static_cast<int>(frac.size()) > keep && frac.back() == '0') frac.pop_back();
  return frac;
}

std::string FormatBody(const Picture& p, TDecimalDigits d, const TFormatSettings& s,
                       bool& roundedToZero)
{
  std::string out;
  if (p.scientific) {
    const int intDigits = p.intPlaces > 0 ? p.intPlaces : 1;
    d.RoundToSignificant(intDigits + p.fracPlaces);
    roundedToZero = d.IsZero();
    // The exponent left once intDigits digits stand before the point: 1234 with "00.0E+00" is
    // "12.3E+02".
    const int exponent = d.IsZero() ? 0 : d.exponent - intDigits;
    std::string mant = d.digits;
    // Puts back the trailing zeros that rounding stripped, so that both cuts below stay within the
    // text.
    mant.resize(static_cast<size_t>(intDigits + p.fracPlaces), '0');
    out = mant.substr(0, static_cast<size_t>(intDigits));
    const std::string frac = TrimFraction(mant.substr(static_cast<size_t>(intDigits)), p.fracZeros);
    if (!frac.empty()) out += s.DecimalSeparator + frac;
    std::string e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < p.expDigits)
      e.insert(0, static_cast<size_t>(p.expDigits) - e.size(), '0');
    out += 'E';
    if (exponent < 0)
      out += '-';
    else if (p.expAlwaysSign)
      out += '+';
    return out + e;
  }
  d.RoundToDecimals(p.fracPlaces);
  roundedToZero = d.IsZero();
  std::string intPart = d.IntegerDigits();
  // Below 1 there are no integer digits, so 0.5 is ".50" with "#.00" and "0.50" with "0.00".
  if (static_cast<int>(intPart.size()) < p.intZeros)
    intPart.insert(0, static_cast<size_t>(p.intZeros) - intPart.size(), '0');
  // Grouping follows the zero fill, so filled zeros are grouped too: 12 with "0,000" is "0,012".
  if (p.thousands)
    for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
      intPart.insert(static_cast<size_t>(i), 1, s.ThousandSeparator);
  out = intPart;
  const std::string frac = TrimFraction(d.FractionDigits(p.fracPlaces), p.fracZeros);
  if (!frac.empty()) out += s.DecimalSeparator + frac;
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value, const TFormatSettings& settings)
{
  if (picture.empty() || !std::isfinite(value)) return FloatToStr(value, settings);
  const std::vector<std::string> sections = SplitSections(picture);
  size_t chosen = 0;
  // The negative section brings its own sign: -2.5 with "0.0;(0.0)" is "(2.5)". When it is missing
  // or empty, the first section is used with a minus.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) chosen = 1;
  TDecimalDigits d = ToDecimalDigits(value);
  const bool useOwnSign = chosen == 0;
  d.negative = false;

  Picture p = ParsePicture(sections[chosen]);
  bool zero = false;
  std::string body = FormatBody(p, d, settings, zero);
  // Judged after rounding: 0.004 with "0.00;;none" gives "none".
  if (zero && sections.size() > 2 && !sections[2].empty()) {
    p = ParsePicture(sections[2]);
    body = FormatBody(p, d, settings, zero);
    return p.prefix + body + p.suffix;
  }
  // A value rounded to zero carries no minus: -0.004 with "0.00" is "0.00".
  const bool minus = useOwnSign && value < 0 && !zero;
  return (minus ? "-" : "") + p.prefix + body + p.suffix;
}
