#pragma once

#include <string>
#include <string_view>

// Escapes text for XML content: "&" "'" '"' ">" "<" become "&amp;" "&apos;" "&quot;"
// "&gt;" "&lt;". Every XML writer of the program uses it, or the attribute form below.
std::string XMLEscape(std::string_view s);

// XMLEscape for an attribute value, which also writes tab, line feed and carriage return
// as "&#9;" "&#10;" "&#13;": an XML reader turns them into blanks when they stand raw in
// an attribute.
std::string XMLEscapeAttribute(std::string_view s);

// Turns the five predefined entities and numeric character references ("&#65;",
// "&#x41;") back into characters, in one pass, so that an escaped entity stays escaped
// once ("&amp;lt;" gives "&lt;"). Entity names are case-sensitive; a reference that is
// malformed or names no Unicode scalar value (0, a surrogate, above 10FFFF) is left as
// it stands.
std::string XMLUnescape(std::string_view s);

// The text as characters an XML 1.0 document can hold: every byte that is not part of a
// UTF-8 character (an encoded surrogate among them), U+FFFE, U+FFFF and every control
// character other than tab, line feed and carriage return becomes U+FFFD.
std::string XmlCharacters(std::string_view s);
