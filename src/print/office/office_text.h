#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text as an office document holds it, to be joined by the format's line
// break element: a break is U+000B (pasted for a manual line break), CR LF, CR or LF. What
// else cannot stand in an XML document (other control characters but tab, bytes that are
// not UTF-8, U+FFFE, U+FFFF) becomes U+FFFD.
std::vector<std::string> OfficeTextLines(std::string_view text);
