#pragma once
// Reads one entry of a ZIP archive held in memory (stored or deflated), as the tests of
// office documents look inside the packages the program writes.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <zlib.h>

namespace zip_entry_detail {

inline uint32_t Get(std::string_view s, size_t at, int bytes)
{
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(s.at(at + size_t(i)));
  return v;
}

}  // namespace zip_entry_detail

// The entry's bytes; empty when the archive has no entry of that name or is damaged.
inline std::string ZipEntry(std::string_view zip, std::string_view name)
{
  using zip_entry_detail::Get;
  const size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
  if (end == std::string_view::npos || end + 22 > zip.size()) return {};
  size_t at = Get(zip, end + 16, 4);
  for (uint32_t n = Get(zip, end + 10, 2); n > 0; --n) {
    if (at + 46 > zip.size() || Get(zip, at, 4) != 0x02014B50) return {};
    const uint32_t method = Get(zip, at + 10, 2), packed = Get(zip, at + 20, 4);
    const uint32_t size = Get(zip, at + 24, 4), nameLength = Get(zip, at + 28, 2);
    const uint32_t extra = Get(zip, at + 30, 2), comment = Get(zip, at + 32, 2);
    const uint32_t local = Get(zip, at + 42, 4);
    if (zip.substr(at + 46, nameLength) == name) {
      const size_t data = local + 30 + Get(zip, local + 26, 2) + Get(zip, local + 28, 2);
      const std::string_view bytes = zip.substr(data, packed);
      if (method == 0) return std::string(bytes);
      std::string out(size, '\0');
      z_stream s{};
      if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return {};
      s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
      s.avail_in = uInt(bytes.size());
      s.next_out = reinterpret_cast<Bytef*>(out.data());
      s.avail_out = uInt(out.size());
      const int result = inflate(&s, Z_FINISH);
      inflateEnd(&s);
      return result == Z_STREAM_END ? out : std::string();
    }
    at += 46 + nameLength + extra + comment;
  }
  return {};
}
