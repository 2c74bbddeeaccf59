/*
 * Deletes files by name or wildcard, measures a file and blanks control characters in text. File
 * system errors come back as codes or as a size of 0 rather than as exceptions from the calls that
 * take an error_code.
 */
#include "framework/file_utils.h"

#include <fnmatch.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasWildcard(std::string_view name) { return name.find_first_of("*?[") != std::string_view::npos; }

}  // namespace

int ShellDeleteFiles(std::string_view folder, std::string_view name, bool allowFolders)
{
  // Refuses names that could reach beyond the folder itself.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
    return EINVAL;
  // fnmatch would demand a dot for "*.*" and pass over a name like README.
  const std::string pattern = name == "*.*" ? std::string("*") : std::string(name);
  const fs::path dir(folder);

  std::error_code ec;
  if (!HasWildcard(pattern)) {
    const fs::path target = dir / pattern;
    // Looks at a link itself, so one whose target is gone can still be deleted.
    const fs::file_status st = fs::symlink_status(target, ec);
    if (ec || !fs::exists(st))
      return ENOENT;
    if (fs::is_directory(st) && !allowFolders)
      return 0;
    fs::remove_all(target, ec);
    return ec.value();
  }

  // Deletion goes on after a failure and the first error is returned. A wildcard that matches
  // nothing gives 0, unlike a missing plain name.
  int firstError = 0;
  fs::directory_iterator it(dir, ec);
  if (ec)
    return ec.value();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (fnmatch(pattern.c_str(), entry.c_str(), 0) != 0)
      continue;
    std::error_code entryError;
    const bool isFolder = it->is_directory(entryError) && !it->is_symlink(entryError);
    if (isFolder && !allowFolders)
      continue;
    fs::remove_all(it->path(), entryError);
    if (entryError && firstError == 0)
      firstError = entryError.value();
  }
  if (ec && firstError == 0)
    firstError = ec.value();
  return firstError;
}

int64_t FileSizeByName(std::string_view fileName)
{
  std::error_code ec;
  const fs::path path(fileName);
  if (!fs::is_regular_file(path, ec))
    return 0;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string ControlCharsToSpaces(std::string_view text)
{
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32)
      c = ' ';
  return out;
}
