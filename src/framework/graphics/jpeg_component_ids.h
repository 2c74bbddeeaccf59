#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

// The component identifiers of the first JPEG frame header SOFn (marker 0xC0 + n;
// n = 0 for a baseline frame), as three characters with ASCII letters upper-cased:
// "RGB" for a JPEG whose components are named r, g and b (its pixels are stored as
// RGB, not YCbCr). Scans the markers from the start of the data up to the start of
// scan; empty when no such frame header comes first, the data is no JPEG, or it ends
// or holds a bad segment length.
std::string GetJPEGComponentIDs(std::istream& stream, int n);
std::string GetJPEGComponentIDs(std::span<const uint8_t> bytes, int n);
