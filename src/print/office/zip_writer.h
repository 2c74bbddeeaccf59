#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A ZIP archive built in memory, as office documents package their parts: each entry is
// deflated (stored when deflating does not make it smaller) with its CRC-32, under a fixed
// date so that the same parts give the same bytes. Past 65,534 entries or 4 GB the archive
// ends with the Zip64 records (APPNOTE 4.3.14), which readers of today's formats follow.
class TZipWriter {
public:
  // Adds an entry; names use '/' between folders. Raises std::invalid_argument for a name
  // already added (a reader would see only one of them) and std::length_error for a part
  // of 4 GB or more.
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
  std::unordered_set<std::string> names_;
};
