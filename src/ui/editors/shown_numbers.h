#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/text/format_settings.h"

// Numbers an editor shows in an edit and reads back. A short picture keeps the edits
// readable, but what is stored must never lose digits because it was shown short: a
// value the picture cannot show exactly is shown in full, and a text still equal to what
// was shown gives back the stored value itself.

// value / scale in the picture, or in full (15 significant digits) when the picture
// would round it.
std::string ShownNumber(std::string_view picture, double value, double scale,
                        const TFormatSettings& settings);

// The stored value an edit's text stands for: `stored` while the text equals
// ShownNumber of it, else the typed number times scale; nullopt when the text is not a
// number.
std::optional<double> ReadBackNumber(std::string_view text, std::string_view picture, double stored,
                                     double scale, const TFormatSettings& settings);
