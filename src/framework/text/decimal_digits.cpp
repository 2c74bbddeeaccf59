/*
 * Turns a double into a string of decimal digits and rounds that string digit by digit, so that no
 * binary arithmetic disturbs the result. Callers build the digits, round them in place, and then
 * read the integer and fraction parts, which are found through the exponent.
 */
#include "framework/text/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

TDecimalDigits ToDecimalDigits(double value)
{
  TDecimalDigits d;
  d.negative = std::signbit(value);
  // Zero, infinities and NaN all come back without digits, so callers must sort out non-finite
  // values beforehand.
  if (value == 0 || !std::isfinite(value)) return d;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.16e", std::fabs(value));  // d.dddddddddddddddde±XX
  d.digits.reserve(17);
  d.digits += buf[0];
  d.digits.append(buf + 2, 16);
  // The exponent's sign stands at index 19. 0.125 prints as 1.25...e-01, and the added 1 gives
  // "125" with exponent 0.
  d.exponent = std::atoi(buf + 19) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void TDecimalDigits::RoundToSignificant(int count)
{
  if (count >= static_cast<int>(digits.size())) return;
  if (count < 0) {
    digits.clear();
    exponent = 0;
    return;
  }
  const bool up = digits[static_cast<size_t>(count)] >= '5';
  digits.resize(static_cast<size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0)
      ++digits[static_cast<size_t>(i)];
    else {
      // The carry ran through all the digits: 9.96 to two digits becomes "100" with exponent 2,
      // trimmed to "1", which is 10.
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) exponent = 0;
}

std::string TDecimalDigits::IntegerDigits() const
{
  if (exponent <= 0 || digits.empty()) return {};
  std::string out = digits.substr(0, static_cast<size_t>(exponent));
  out.resize(static_cast<size_t>(exponent), '0');
  return out;
}

std::string TDecimalDigits::FractionDigits(int count) const
{
  std::string out(static_cast<size_t>(count > 0 ? count : 0), '0');
  for (int k = 0; k < count; ++k) {
    // A negative j is a zero between the point and the first digit: 0.05 has exponent -1, so its
    // first decimal stays '0'.
    const int j = exponent + k;
    if (j >= 0 && j < static_cast<int>(digits.size()))
      out[static_cast<size_t>(k)] = digits[static_cast<size_t>(j)];
  }
  return out;
}
