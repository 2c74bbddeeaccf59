#include "document/patient/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& aFileName)
{
  fs::path folder = fs::path(aFileName).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

bool WriteAll(int fd, std::string_view bytes)
{
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& aFileName, std::string& bytes)
{
  std::ifstream in(aFileName, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  bytes.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(bytes.data(), size)) return false;
  return true;
}

std::string CreateTempFileInFolder(const std::string& folder)
{
  std::string pattern = (fs::path(folder) / "qxtXXXXXX.tmp").string();
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

std::string TempFileNameInFolder(const std::string& aFileName, const std::string& anExtension)
{
  const fs::path folder = fs::path(aFileName).parent_path();
  for (int k = 1; k <= 256; ++k) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%.4X", k);
    const fs::path candidate = folder / ("~qx" + std::string(digits) + anExtension);
    std::error_code ec;
    if (!fs::exists(candidate, ec) && !ec) return candidate.string();
  }
  return {};
}

void ReplaceFileAtomically(const std::string& linkOrFile, std::string_view bytes)
{
  // A patients file reached through a symbolic link is replaced where it lives, so that
  // the link keeps pointing at the data.
  std::error_code ec;
  const std::string aFileName =
      fs::is_symlink(linkOrFile, ec) ? fs::canonical(linkOrFile, ec).string() : linkOrFile;
  if (aFileName.empty())
    throw EFileReplace(EFileReplace::Write, "The link \"" + linkOrFile + "\" leads to no file.");
  const std::string folder = FolderOf(aFileName);
  const std::string temp = CreateTempFileInFolder(folder);
  if (temp.empty())
    throw EFileReplace(EFileReplace::TempCreate, "Unable to create temporary file in folder \"" + folder + "\".");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = fd >= 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  struct stat st;
  if (ok) {
    if (::stat(aFileName.c_str(), &st) == 0) {
      ::fchmod(fd, st.st_mode & 07777);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
    }
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    throw EFileReplace(EFileReplace::Write, "Could not write the new content of \"" + aFileName + "\" (" +
                       std::strerror(writeErrno) + "). The file is unchanged.");
  }
  if (::rename(temp.c_str(), aFileName.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    throw EFileReplace(EFileReplace::Rename, "Could not replace \"" + aFileName + "\" (" + std::strerror(renameErrno) +
                       "). The file is unchanged.");
  }
  // Make the rename itself durable.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}
