/*
 * Reads whole files through POSIX calls, replaces files through TReplacingFile and builds error
 * texts from errno values. Read failures are thrown with the file name and the system's reason.
 */
#include "framework/files/file_io.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/files/large_buffer.h"
#include "framework/files/replacing_file.h"

namespace {

// Sole owner of a descriptor, closing it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor()
  {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

std::string SystemReason(int error)
{
  return std::strerror(error);
}

std::string FileErrorText(const char* what, const std::string& fileName, int error)
{
  return std::string(what) + " \"" + fileName + "\". " + SystemReason(error);
}

std::string ReadWholeFile(const std::string& fileName)
{
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // Saved at once, since building the message may itself change errno.
    const int error = errno;
    throw EFOpenError(FileErrorText("Cannot open file", fileName, error), error);
  }
  struct stat info {};
  // Opening a folder read-only succeeds, so it has to be recognised here.
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode))
    throw EFOpenError(FileErrorText("Cannot open file", fileName, EISDIR), EISDIR);
  // Read straight into the result, sized from the file's length (one byte more, so the read
  // that finds the end needs no growth); a file that grows while it is read, or reports no
  // length, extends the result as it goes.
  std::string data;
  size_t filled = 0;
  // info starts zeroed, so a failed fstat also leads to the 65536-byte start.
  const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536;
  ReserveLargeBuffer(data, expected);
  data.resize(expected);
  for (;;) {
    // Grows by half plus 65536, so a full 65536-byte buffer becomes 163840.
    if (filled == data.size()) data.resize(data.size() + data.size() / 2 + 65536);
    ssize_t n = ::read(fd.get(), data.data() + filled, data.size() - filled);
    if (n < 0) {
      const int error = errno;
      // A signal interrupted the read before any data arrived; it is simply repeated.
      if (error == EINTR) continue;
      throw EReadError(FileErrorText("Error reading file", fileName, error), error);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  data.resize(filled);
  return data;
}

void WriteFileAtomically(const std::string& fileName, std::string_view data)
{
  TReplacingFile file(fileName);
  file.Write(data);
  // Reached only if Write didn't throw.
  file.Commit();
}

// Applies to the whole process: exceeding the file size limit then makes the write fail with EFBIG
// instead of ending the program.
void IgnoreFileSizeLimitSignal()
{
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}
