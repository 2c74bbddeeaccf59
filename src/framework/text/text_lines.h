#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text split at CR LF, CR or LF (pasted text from any platform); a final
// line break adds no line.
std::vector<std::string> SplitTextLines(std::string_view text);
// The lines of a file's text as views into it, split at line feeds, a carriage return
// before each dropped; a final line feed adds no line.
std::vector<std::string_view> SplitLineViews(std::string_view text);
