#pragma once

#include <string>

// A finite double as decimal digits: value = ±0.d1d2d3... × 10^exponent.
// The digits are the 17 significant digits that identify the double exactly, so that
// rounding them half away from zero gives the decimal rounding users expect
// (0.125 to two decimals is 0.13).
struct TDecimalDigits {
  std::string digits;  // significant digits without leading or trailing zeros; empty for zero
  int exponent = 0;
  bool negative = false;

  bool IsZero() const { return digits.empty(); }
  // Keeps `count` significant digits, rounding half away from zero (count <= 0 may round
  // up to a single 1 in the next higher position).
  void RoundToSignificant(int count);
  void RoundToDecimals(int decimals) { RoundToSignificant(exponent + decimals); }
  // The digits before the decimal point ("" when the value is below 1).
  std::string IntegerDigits() const;
  // Exactly `count` digits after the decimal point.
  std::string FractionDigits(int count) const;
};

TDecimalDigits ToDecimalDigits(double value);
