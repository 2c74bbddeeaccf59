#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/file_io.h"

enum class SeekOrigin { Beginning, Current, End };

// A byte stream with a position, as the file readers and writers of the program use it.
// Positions and sizes are 64-bit; seeking before the start raises EStreamError.
class Stream {
public:
  virtual ~Stream() = default;

  // Reads up to count bytes at the position and advances it; returns the count read
  // (0 at the end). Raises EReadError on a device error.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes count bytes at the position (growing the stream) and advances it; returns
  // the count written. Raises EWriteError on a device error.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; returns the new one. Positions past the end are allowed.
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual int64_t Size() const = 0;
  // Truncates or extends (with zero bytes) the stream; the position stays unless past the end.
  virtual void SetSize(int64_t size) = 0;

  int64_t Position() const { return position_; }
  void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }

  // Read and Write of exactly count bytes; a short transfer raises EReadError
  // ("Stream read error") or EWriteError ("Stream write error").
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

protected:
  int64_t position_ = 0;
  int64_t CheckedTarget(int64_t offset, SeekOrigin origin) const;
};

// A stream held in memory.
class MemoryStream : public Stream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t size) override;

  uint8_t* Memory() { return reinterpret_cast<uint8_t*>(data_.data()); }
  const uint8_t* Memory() const { return reinterpret_cast<const uint8_t*>(data_.data()); }
  const std::string& Bytes() const { return data_; }
  void Clear();

  // Replaces the content by the whole file (position 0); raises like ReadWholeFile.
  void LoadFromFile(const std::string& fileName);
  // Replaces the content by the rest of the source from its start (position 0).
  void LoadFromStream(Stream& source);
  // Writes the whole content, complete or not at all (WriteFileAtomically).
  void SaveToFile(const std::string& fileName) const;

private:
  std::string data_;
};

enum class FileMode {
  Create,  // create or truncate, read and write
  OpenRead,  // existing file, read only
  OpenWrite,  // existing file, write only
  OpenReadWrite  // existing file, read and write
};

// A stream on a file, unbuffered. Raises EFCreateError / EFOpenError when the file
// cannot be created or opened; the file is closed when the stream is destroyed.
class FileStream : public Stream {
public:
  FileStream(const std::string& fileName, FileMode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() const override;
  void SetSize(int64_t size) override;

  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
  int fd_ = -1;
};
