#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class MemoryStream;

// Base64 with the standard alphabet (RFC 4648) as template files store binary parts.
// The encoder writes no "=" padding: 1, 2 and 3 bytes give 2, 3 and 4 characters.
std::string Base64Encode(std::span<const uint8_t> bytes);
// The stream's whole content, from position 0 (the position is not changed).
std::string Base64Encode(const MemoryStream& stream);

// Keeps only alphabet characters (padding, line breaks and anything else are dropped)
// and decodes them; a single trailing character yields nothing.
std::vector<uint8_t> Base64Decode(std::string_view text);
