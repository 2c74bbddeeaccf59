#pragma once

#include <string>

#include "framework/text/format_settings.h"

// The user's number and date format for measurement values: the locale's, read once at
// start. Values are kept as text written with it and read back with it.
extern TFormatSettings ValueFormatSettings;

// The general conversion with 15 significant digits; "INF", "-INF" and "NAN" for the
// values that are not finite.
std::string ValueToText(double value);
// Reads a value text back; false when it is not a number ("INF" and "NAN" are numbers).
bool TryTextToValue(const std::string& text, double& value);
// A date in the user's short date format.
std::string DateToValueText(TDateTime date);
