#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file's bytes for reading once, without copying them: the file is mapped read-only
// where the system allows it and read into memory otherwise (an empty or special file,
// a refused map). Raises like ReadWholeFile. A file cut short by another program while
// it is mapped does not end this one: the missing bytes read as zeros and Intact()
// answers false, so the caller refuses what it read.
class MappedFile {
public:
  explicit MappedFile(const std::string& fileName);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Bytes() const;
  // False when the file has shrunk under the map since it was opened.
  bool Intact() const;

private:
  int fd_ = -1;  // open while mapped
  void* map_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;  // the map's entry in the bus-error table
  std::string read_;  // the bytes when the file is not mapped
};
