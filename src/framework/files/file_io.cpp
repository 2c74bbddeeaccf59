#include "framework/files/file_io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/files/large_buffer.h"

namespace {

std::string SystemReason(int error)
{
  return std::strerror(error);
}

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
  int release()
  {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

private:
  int fd_;
};

// A temporary file that is removed when it goes out of scope unless it was kept
// (renamed into place), so that no failure, whatever its kind, leaves it behind.
class TemporaryFile {
public:
  explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
  ~TemporaryFile()
  {
    if (!kept_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }
  void Keep() { kept_ = true; }

private:
  std::string name_;
  bool kept_ = false;
};

bool WriteAll(int fd, std::string_view data)
{
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t ProcessUmask()
{
  static const mode_t mask = [] {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  return mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& fileName)
{
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0)
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + SystemReason(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode))
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + SystemReason(EISDIR));
  // Read straight into the result, sized from the file's length (one byte more, so the read
  // that finds the end needs no growth); a file that grows while it is read, or reports no
  // length, extends the result as it goes.
  std::string data;
  size_t filled = 0;
  const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536;
  ReserveLargeBuffer(data, expected);
  data.resize(expected);
  for (;;) {
    if (filled == data.size()) data.resize(data.size() + data.size() / 2 + 65536);
    ssize_t n = ::read(fd.get(), data.data() + filled, data.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError("Error reading file \"" + fileName + "\". " + SystemReason(errno));
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  data.resize(filled);
  return data;
}

void WriteFileAtomically(const std::string& fileName, std::string_view data)
{
  namespace fs = std::filesystem;
  // Through a symbolic link the file it points to is replaced, not the link.
  std::error_code ec;
  fs::path target(fileName);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  mode_t mode = 0666;
  struct stat info {};
  const bool existed = ::stat(target.c_str(), &info) == 0;
  if (existed) {
    if (S_ISDIR(info.st_mode))
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemReason(EISDIR));
    // A file without write permission is refused even where the rename would succeed.
    if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemReason(EACCES));
    mode = info.st_mode & 07777;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkstemp(pattern.data()));
  if (fd.get() < 0)
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemReason(errno));
  TemporaryFile temp(std::move(pattern));
  auto fail = [&](const std::string& what, int error) {
    throw EWriteError(what + " \"" + fileName + "\". " + SystemReason(error));
  };
  // mkstemp creates 0600; give the file the target's mode or the usual mode of a new file.
  if (!existed) mode &= ~ProcessUmask();
  if (::fchmod(fd.get(), mode) != 0) fail("Cannot write file", errno);
  if (!WriteAll(fd.get(), data)) fail("Error writing file", errno);
  if (::fsync(fd.get()) != 0) fail("Error writing file", errno);
  if (::close(fd.release()) != 0) fail("Error writing file", errno);
  if (::rename(temp.name().c_str(), target.c_str()) != 0) fail("Cannot write file", errno);
  temp.Keep();
  // Make the rename itself durable.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

void IgnoreFileSizeLimitSignal()
{
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}
