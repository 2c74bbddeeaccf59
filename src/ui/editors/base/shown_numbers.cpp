/*
 * Formats stored numbers for an edit and reads them back without rounding the untouched ones.
 */
#include "ui/editors/base/shown_numbers.h"

std::string ShownNumber(std::string_view picture, double value, double scale,
                        const TFormatSettings& settings)
{
  return FormatFloat(picture, value / scale, settings);
}

std::optional<double> ReadBackNumber(std::string_view text, std::string_view picture, double shown,
                                     double scale, const TFormatSettings& settings)
{
  // With picture "0.0" and scale 10, a stored 12.34 shows as "1.2"; left alone it returns 12.34,
  // while typing 1.3 returns 13.
  if (text == ShownNumber(picture, shown, scale, settings)) return shown;
  double typed = 0;
  if (!TryStrToFloat(text, typed, settings)) return std::nullopt;
  return typed * scale;
}
