/*
 * Values and dates pass through one shared ValueFormatSettings, so TryTextToValue parses under the
 * same settings ValueToText wrote with.
 */
#include "document/elements/value_text.h"

#include "framework/text/date_time.h"

TFormatSettings ValueFormatSettings = DefaultLocaleFormatSettings();

std::string ValueToText(double value)
{
  return FloatToStr(value, ValueFormatSettings);
}

bool TryTextToValue(const std::string& text, double& value)
{
  return TryStrToFloat(text, value, ValueFormatSettings);
}

std::string DateToValueText(TDateTime date)
{
  return DateToStr(date, ValueFormatSettings);
}
