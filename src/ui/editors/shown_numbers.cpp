/*
 * Formats numbers for edit fields and reads them back without losing digits to a short display.
 */
#include "ui/editors/shown_numbers.h"

#include <algorithm>
#include <cmath>

std::string ShownNumber(std::string_view picture, double value, double scale,
                        const TFormatSettings& settings)
{
  const double shown = value / scale;
  const std::string text = FormatFloat(picture, shown, settings);
  // With a one-decimal picture 12.34 becomes 12.3, reads back 0.04 off and is therefore shown in
  // full.
  double back = 0;
  if (TryStrToFloat(text, back, settings) &&
      std::abs(back - shown) <= 1e-12 * std::max(1.0, std::abs(shown)))
    return text;
  return FloatToStr(shown, settings);
}

std::optional<double> ReadBackNumber(std::string_view text, std::string_view picture, double stored,
                                     double scale, const TFormatSettings& settings)
{
  // Comparing texts first spares an untouched value the rounding of dividing and multiplying by
  // scale.
  if (text == ShownNumber(picture, stored, scale, settings)) return stored;
  double typed = 0;
  if (!TryStrToFloat(text, typed, settings)) return std::nullopt;
  return typed * scale;
}
