#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The names of a series of n copies of aName: aName itself for one copy, else aName, a
// blank and the number 1..n left-padded with zeros to the digits of n ("P 01".."P 12").
std::vector<std::string> CopySeriesNames(const std::string& aName, int32_t n);

// The number of copies typed: an optional sign and decimal digits, blanks around allowed;
// none for an empty text, other characters or a number beyond 32 bits.
std::optional<int32_t> ParseCopiesCount(const std::string& text);
