/*
 * Converts between bytes and Base64 text by packing three bytes, or four 6-bit values, into one
 * 24-bit number and taking it apart again. Both directions handle full groups first and then a
 * shorter rest.
 */
#include "framework/files/base64.h"

#include "framework/files/streams.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of Alphabet; -1 marks a character that the decoder skips.
int SextetOf(char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes)
{
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
    out += Alphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  // One byte fills 8 of 24 bits, so two characters carry it: 0x4D gives indices 19 and 16, "TQ".
  if (rest == 1) {
    const uint32_t v = bytes[i] << 16;
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += Alphabet[v >> 18];
    out += Alphabet[(v >> 12) & 63];
    out += Alphabet[(v >> 6) & 63];
  }
  return out;
}

std::string Base64Encode(const MemoryStream& stream)
{
  return Base64Encode(
      std::span<const uint8_t>(stream.Memory(), static_cast<size_t>(stream.Size())));
}

std::vector<uint8_t> Base64Decode(std::string_view text)
{
  // Filtering comes first so that a line break inside a group of four doesn't shift the grouping.
  std::vector<uint8_t> sextets;
  sextets.reserve(text.size());
  for (char c : text) {
    const int s = SextetOf(c);
    if (s >= 0) sextets.push_back(static_cast<uint8_t>(s));
  }
  const size_t n = sextets.size();
  std::vector<uint8_t> out;
  out.reserve(n / 4 * 3 + 2);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint32_t v =
        (sextets[i] << 18) | (sextets[i + 1] << 12) | (sextets[i + 2] << 6) | sextets[i + 3];
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  const size_t rest = n - i;
  // Two sextets hold 12 bits and yield one byte, three hold 18 and yield two; the surplus low bits
  // are dropped. "TQ" gives 0x4D again.
  if (rest >= 2) {
    uint32_t v = (sextets[i] << 18) | (sextets[i + 1] << 12);
    if (rest == 3) v |= sextets[i + 2] << 6;
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (rest == 3) out.push_back(static_cast<uint8_t>(v >> 8));
  }
  return out;
}
