#pragma once
// The text of the coordinates grid's clipboard: lines of items separated by a TAB or,
// when the text holds no TAB, by a blank.

#include <string>
#include <vector>

// TAB when the text holds one anywhere, else the blank.
char PasteDelimiter(const std::string& text);
// The items of one line split at every delimiter: two delimiters in a row give an empty
// item, a delimiter at either end an empty first or last item; an item that begins with
// a double quote runs to the closing double quote (the quotes are not kept).
std::vector<std::string> PasteItems(const std::string& line, char delimiter);
