/*
 * Implements byte streams over a string and over a file descriptor. Both keep their place in the
 * shared position_, which Seek sets through CheckedTarget and each transfer advances. The file
 * version passes that position explicitly to pread and pwrite, so the descriptor's own offset
 * plays no part. The exact-count helpers in the base class rest on the virtual Read and Write.
 */
#include "framework/files/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file error of kind E for what went wrong just now (errno).
template <class E>
[[noreturn]] void ThrowFileError(const char* what, const std::string& fileName)
{
  // Saved first, since building the message may change errno.
  const int error = errno;
  throw E(FileErrorText(what, fileName, error), error);
}

}  // namespace

int64_t Stream::CheckedTarget(int64_t offset, SeekOrigin origin) const
{
  // In a stream of 100 bytes, -10 from the end gives 90, while -101 gives -1 and raises.
  int64_t base = origin == SeekOrigin::Beginning ? 0
                 : origin == SeekOrigin::Current ? position_
                                                 : Size();
  int64_t target = base + offset;
  if (target < 0) throw EStreamError("Invalid stream position");
  return target;
}

void Stream::ReadBuffer(void* buffer, int64_t count)
{
  // A negative count raises too, because the Read implementations return 0 for it. After a short
  // read the position has already moved past the bytes obtained.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void Stream::WriteBuffer(const void* buffer, int64_t count)
{
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t MemoryStream::Read(void* buffer, int64_t count)
{
  // The position may lie past the end, which would make the remaining length below negative.
  if (count <= 0 || position_ >= Size()) return 0;
  int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count)
{
  if (count <= 0) return 0;
  // Growing fills any gap with zeros: 2 bytes written at position 5 of a 3-byte stream make it 7
  // long, with bytes 3 and 4 zero.
  if (position_ + count > Size()) data_.resize(static_cast<size_t>(position_ + count));
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin)
{
  // An invalid target raises before the assignment, so the old position stays.
  position_ = CheckedTarget(offset, origin);
  return position_;
}

void MemoryStream::SetSize(int64_t size)
{
  if (size < 0) throw EStreamError("Invalid stream size");
  data_.resize(static_cast<size_t>(size));
  position_ = std::min(position_, size);
}

void MemoryStream::Clear()
{
  data_.clear();
  position_ = 0;
}

void MemoryStream::LoadFromFile(const std::string& fileName)
{
  // If the read raises, the old content and position are kept.
  data_ = ReadWholeFile(fileName);
  position_ = 0;
}

void MemoryStream::LoadFromStream(Stream& source)
{
  source.SetPosition(0);
  // The bytes are gathered in a local string first, so a short read leaves the present content
  // intact. The source itself is moved in either case.
  std::string bytes(static_cast<size_t>(source.Size()), '\0');
  source.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  data_ = std::move(bytes);
  position_ = 0;
}

void MemoryStream::SaveToFile(const std::string& fileName) const
{
  WriteFileAtomically(fileName, data_);
}

FileStream::FileStream(const std::string& fileName, FileMode mode) : fileName_(fileName)
{
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case FileMode::OpenRead: flags |= O_RDONLY; break;
    case FileMode::OpenWrite: flags |= O_WRONLY; break;
    case FileMode::OpenReadWrite: flags |= O_RDWR; break;
  }
  // The mode matters only when a file is created, and the process's umask narrows it.
  fd_ = ::open(fileName.c_str(), flags, 0666);
  if (fd_ >= 0) {
    struct stat info {};
    // A folder can be opened read-only without an error, so it is detected here and refused.
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      // Set after close, which may change errno; ThrowFileError takes the reason from it.
      errno = EISDIR;
    }
  }
  if (fd_ < 0) {
    if (mode == FileMode::Create) ThrowFileError<EFCreateError>("Cannot create file", fileName);
    ThrowFileError<EFOpenError>("Cannot open file", fileName);
  }
}

FileStream::~FileStream()
{
  if (fd_ >= 0) ::close(fd_);
}

int64_t FileStream::Read(void* buffer, int64_t count)
{
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done),
                        position_ + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError<EReadError>("Error reading file", fileName_);
    }
    // End of file: the loop stops and the shorter count is returned.
    if (n == 0) break;
    done += n;
  }
  // Reached only when no error was raised, so a failed read leaves the position where it was.
  position_ += done;
  return done;
}

int64_t FileStream::Write(const void* buffer, int64_t count)
{
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done,
                         static_cast<size_t>(count - done), position_ + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError<EWriteError>("Error writing file", fileName_);
    }
    done += n;
  }
  // As in Read, an error leaves the position unmoved, though part of the data may already be in
  // the file.
  position_ += done;
  return done;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin)
{
  // Nothing is asked of the system unless the origin is the end, where Size calls fstat and may
  // raise EReadError.
  position_ = CheckedTarget(offset, origin);
  return position_;
}

int64_t FileStream::Size() const
{
  struct stat info {};
  if (::fstat(fd_, &info) != 0) ThrowFileError<EReadError>("Error reading file", fileName_);
  return info.st_size;
}

void FileStream::SetSize(int64_t size)
{
  if (size < 0) throw EStreamError("Invalid stream size");
  if (::ftruncate(fd_, size) != 0) ThrowFileError<EWriteError>("Error writing file", fileName_);
  // ftruncate does not touch position_, so after a cut it is pulled back to the new end.
  position_ = std::min(position_, size);
}
