#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A ZIP archive built in memory, as office documents package their parts: each entry is
// deflated (stored when deflating does not make it smaller) with its CRC-32, under a fixed
// date so that the same parts give the same bytes.
class TZipWriter {
public:
  // Adds an entry; names use '/' between folders and must be unique.
  void Add(std::string_view name, std::string_view data);
  // The archive: local entries, central directory and its end record.
  std::string Finish() const;

private:
  struct TEntry {
    std::string name;
    std::string packed;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint16_t method = 0;  // 0 stored, 8 deflated
  };
  std::vector<TEntry> entries_;
};
