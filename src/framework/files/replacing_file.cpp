/*
 * Builds a file's new content under a temporary name and swaps it in with one rename. The
 * constructor resolves and checks the target, then opens the temporary file; writes go to that
 * descriptor until Commit or Rollback ends the object's use. An open fd_ means writing is
 * possible, and a non-empty temporary_ means there is a file to remove. Failures after creation go
 * through Fail, which rolls back before raising.
 */
#include "framework/files/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/files/file_io.h"

namespace {

// The mask can only be read by setting it, so it is zeroed and put back at once. The result is
// kept, so this happens once per process.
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

TReplacingFile::TReplacingFile(const std::string& fileName) : TReplacingFile(fileName, {}) {}

TReplacingFile::TReplacingFile(const std::string& fileName, const std::string& temporaryName)
    : fileName_(fileName)
{
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(fileName);
  // A rename over a link would replace the link itself. Resolving it first also places the default
  // temporary file in the real file's folder.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  target_ = target.string();
  const auto refuse = [&fileName](int error) {
    throw EFCreateError(FileErrorText("Cannot create file", fileName, error), error);
  };
  mode_t mode = 0666;
  struct stat info {};
  const bool existed = ::stat(target_.c_str(), &info) == 0;
  if (existed) {
    if (S_ISDIR(info.st_mode)) refuse(EISDIR);
    // A file without write permission is refused even where the rename would succeed.
    if ((info.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0) refuse(EACCES);
    mode = info.st_mode & 07777;
  } else {
    // With a mask of 022, 0666 becomes 0644.
    mode &= ~ProcessUmask();
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = temporaryName;
  if (temporary.empty()) {
    // The same folder means the same file system, which rename requires.
    temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
  } else {
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) refuse(errno);
  // Stored only once the file exists, so Rollback cannot unlink a file this object did not create.
  temporary_ = std::move(temporary);
  // The temporary file is created 0600; give the file the target's mode or the usual mode of a new
  // file.
  if (::fchmod(fd_, mode) != 0) Fail("Cannot write file", errno);
}

TReplacingFile::~TReplacingFile()
{
  Rollback();
}

void TReplacingFile::Rollback() noexcept
{
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

// The error arrives by value because the calls in Rollback may change errno.
void TReplacingFile::Fail(const char* what, int error)
{
  Rollback();
  throw EWriteError(FileErrorText(what, fileName_, error), error);
}

void TReplacingFile::Write(std::string_view data)
{
  if (fd_ < 0) Fail("Error writing file", EBADF);
  size_t done = 0;
  while (done < data.size()) {
    // A write may take fewer bytes than asked, so the loop continues from done.
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Error writing file", errno);
    }
    done += size_t(n);
  }
  size_ += int64_t(data.size());
}

void TReplacingFile::WriteAt(int64_t offset, std::string_view data)
{
  if (fd_ < 0) Fail("Error writing file", EBADF);
  // Only bytes already written may be changed: with size_ 100, 4 bytes at 96 fit, but at 97 they
  // raise EINVAL and discard the temporary file.
  if (offset < 0 || offset + int64_t(data.size()) > size_) Fail("Error writing file", EINVAL);
  size_t done = 0;
  while (done < data.size()) {
    // pwrite leaves the descriptor's own position alone, so the next Write still appends at the
    // end.
    const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Error writing file", errno);
    }
    done += size_t(n);
  }
}

void TReplacingFile::Commit()
{
  if (fd_ < 0) Fail("Error writing file", EBADF);
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (::fsync(fd_) != 0) Fail("Error writing file", errno);
  const int fd = fd_;
  // Cleared before closing, so that Rollback does not close the same descriptor again if close
  // reports an error.
  fd_ = -1;
  if (::close(fd) != 0) Fail("Error writing file", errno);
  // Found before the rename: once the target is replaced nothing may raise.
  std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  if (folder.empty()) folder = ".";
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail("Cannot write file", errno);
  // The temporary name is gone now; emptying it turns the destructor's Rollback into a no-op.
  temporary_.clear();
  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
