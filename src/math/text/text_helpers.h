#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Free text functions. Texts are UTF-8; where a length or a 1-based position is
// counted, it counts characters (code points), not bytes.

// Splits S at sep. Runs of separators, and leading ones, give no empty items; a
// double-quoted group is one item without its quotes, separators included (an
// unclosed quote runs to the end); an empty quoted pair gives an empty item. The last
// item loses double quotes at both its ends. `a  "b c" d` gives a, b c and d.
std::vector<std::string> SplitQuoted(std::string_view S, char sep);
// As SplitQuoted, but after max items the rest of S, from the separator that ended
// the last item on, becomes one more item (double quotes at both its ends removed).
std::vector<std::string> SplitQuotedMax(std::string_view S, char sep, int32_t max);

// The fields of a line of delimited text: a double quote toggles quoting, two quotes
// inside quotes give one; sep outside quotes ends a field, and with the blank as sep
// the blanks after a separator are skipped. A field that held no quote is trimmed of
// blanks and control characters at both ends; a quoted one is kept as it is (text
// outside its quotes included). An empty S gives one empty field, a trailing
// separator an empty last field.
std::vector<std::string> ParseDelimitedFields(std::string_view S, char sep);

// S without the blanks and control characters (bytes up to the blank) at both ends.
std::string Trim(std::string_view S);
// S with the letters A-Z turned to a-z (other bytes unchanged).
std::string AsciiLower(std::string S);

// S without the leading (trailing, both) runs of the character C; empty when S holds
// only C. A C of other than exactly one character leaves S unchanged.
std::string StripLeadingChar(std::string_view S, std::string_view C);
std::string StripTrailingChar(std::string_view S, std::string_view C);
std::string StripOuterChar(std::string_view S, std::string_view C);

// S without any "&" (the accelerator marks of a caption).
std::string StripAmpersands(std::string_view S);
// The first 8 characters of S that are not blanks ("Upper Jaw Outline": "UpperJaw").
std::string CompactName8(std::string_view S);
// The first character of every word of SplitQuoted(S, ' ') ("Upper Jaw": "UJ").
std::string WordInitials(std::string_view S);
// S when it has at most n characters; else its first k = (n - 3) / 2 characters, "..."
// and its last k + 1 characters (n or n + 1 characters in all).
std::string EllipsizeMiddle(std::string_view S, int32_t n);
// S cut into lines of width characters (the last may be shorter), each written as tabs
// tab characters, the piece and a line feed. Empty for an empty S; a width below 1
// gives one line.
std::string WrapTextIndented(std::string_view S, int32_t width, int32_t tabs);
// The pattern of a numbered file name: the run of digits ending nearest to the end of
// S, with a "+" or "-" right before it, is replaced by "[" + its length + "]".
// first and last receive the run's 1-based character positions. "img-012.tif" gives
// "img[4].tif" with 4 and 7. Without a digit: empty, first and last 0.
std::string NumberedNamePattern(std::string_view S, int32_t& first, int32_t& last);
