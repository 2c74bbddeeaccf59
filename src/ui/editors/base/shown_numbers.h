#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/format_settings.h"

// Numbers an editor shows in an edit and reads back. A short picture keeps the edits
// readable, but what is stored must never lose digits because it was shown short: a
// text still equal to what was shown gives back the stored value itself, so only what
// the user typed replaces it.

// value / scale in the picture (an empty picture: 15 significant digits).
std::string ShownNumber(std::string_view picture, double value, double scale,
                        const TFormatSettings& settings);

// The value an edit's text stands for: `shown` (the value the edit was written from)
// while the text equals ShownNumber of it, else the typed number times scale; nullopt
// when the text is not a number.
std::optional<double> ReadBackNumber(std::string_view text, std::string_view picture, double shown,
                                     double scale, const TFormatSettings& settings);
