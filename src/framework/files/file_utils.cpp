/*
 * Copies folder trees, deletes entries by name or pattern, and answers small questions about files
 * and text. A copied file passes through a temporary name beside its target and is then moved into
 * place by a step that refuses to replace anything. Failures come back as system error codes,
 * which the tree copy turns into log lines and the deletion returns to its caller.
 */
#include "framework/files/file_utils.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"

namespace fs = std::filesystem;

namespace {

bool HasWildcard(std::string_view name)
{
  return name.find_first_of("*?[") != std::string_view::npos;
}

// Moves temp to target unless target exists; 0 or the system error code.
int RenameNoReplace(const std::string& temp, const std::string& target)
{
  // The flag makes the existence test and the move one step, so a target that appears while the
  // bytes are being copied is kept and EEXIST comes back.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  // Only these two codes lead to the fallback; another error, EEXIST included, is the final
  // answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the flag: a hard link fails as well when target exists.
  if (::link(temp.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

// Copies one file without replacing target; 0, EEXIST or another system error code.
int CopyFileNoReplace(const std::string& source, const std::string& target)
{
  std::error_code ec;
  // This early test merely saves copying for nothing; RenameNoReplace has the last word. The link
  // itself is examined, so a dangling link counts as an existing target.
  if (fs::exists(fs::symlink_status(target, ec))) return EEXIST;
  std::string temp = target + ".part-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno;
  ::close(fd);
  // mkstemp has already created the empty file, so without overwrite_existing this copy would fail
  // on it.
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
  const int error = ec ? ec.value() : RenameNoReplace(temp, target);
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

}  // namespace

void CopyFolderTree(const std::string& source, const std::string& target)
{
  std::error_code ec;
  fs::directory_iterator it(source, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    // is_directory follows links, so the second test is what keeps a linked folder, and a possible
    // endless loop through it, out of the recursion.
    if (it->is_directory(entryError) && !it->is_symlink(entryError)) {
      fs::create_directories(target + name, entryError);
      // The slash is put back because names are joined by plain concatenation: "a/" and "b" give
      // "a/b/".
      CopyFolderTree(source + name + "/", target + name + "/");
      continue;
    }
    if (!it->is_regular_file(entryError)) continue;
    const int error = CopyFileNoReplace(source + name, target + name);
    if (error == 0)
      WriteLog(LogFileName, "Copied file: " + source + name);
    else if (error == EEXIST)
      WriteLog(LogFileName, "File already exists: " + name);
    else
      WriteLog(LogFileName, Format("*** Error %d. Failed to copy file: ", {error}) + source + name);
  }
}

int ShellDeleteFiles(std::string_view folder, std::string_view name, bool allowFolders)
{
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return EINVAL;
  // fnmatch would demand a dot for "*.*" and miss a name such as "README".
  const std::string pattern = name == "*.*" ? std::string("*") : std::string(name);
  const fs::path dir(folder);

  std::error_code ec;
  if (!HasWildcard(pattern)) {
    const fs::path target = dir / pattern;
    // The status of the link itself is taken, so a dangling link is found and can be deleted.
    const fs::file_status st = fs::symlink_status(target, ec);
    if (ec || !fs::exists(st)) return ENOENT;
    if (fs::is_directory(st) && !allowFolders) return 0;
    fs::remove_all(target, ec);
    return ec.value();
  }

  int firstError = 0;
  fs::directory_iterator it(dir, ec);
  if (ec) return ec.value();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // With no flags set, "*" also matches names that begin with a dot.
    if (fnmatch(pattern.c_str(), entry.c_str(), 0) != 0) continue;
    std::error_code entryError;
    const bool isFolder = it->is_directory(entryError) && !it->is_symlink(entryError);
    if (isFolder && !allowFolders) continue;
    fs::remove_all(it->path(), entryError);
    if (entryError && firstError == 0) firstError = entryError.value();
  }
  if (ec && firstError == 0) firstError = ec.value();
  return firstError;
}

int64_t FileSizeByName(std::string_view fileName)
{
  std::error_code ec;
  const fs::path path(fileName);
  if (!fs::is_regular_file(path, ec)) return 0;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string ControlCharsToSpaces(std::string_view text)
{
  // Bytes are compared as unsigned below: with a signed char, UTF-8 bytes from 128 up would be
  // negative and turn into blanks.
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}
