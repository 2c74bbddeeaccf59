#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text as an office document holds it, to be joined by the format's line
// break element: a break is U+000B (pasted for a manual line break), CR LF, CR or LF. The
// other characters below U+0020 but tab cannot stand in an XML document and are left out.
std::vector<std::string> OfficeTextLines(std::string_view text);

// The text with every character below U+0020 but tab left out, for a value that holds no
// line breaks (an attribute, a font name).
std::string WithoutControlCharacters(std::string_view text);
