/*
 * Creates an empty, uniquely named file in the temporary folder and closes it at once, leaving its
 * name for others to write to until the destructor unlinks it.
 */
#include "framework/files/scratch_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "framework/files/file_io.h"

TScratchFile::TScratchFile(const std::string& prefix)
{
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw EWriteError("No temporary file could be made. " + SystemReason(errno));
  ::close(fd);
  name_ = std::move(pattern);
}

TScratchFile::~TScratchFile()
{
  ::unlink(name_.c_str());
}

void TScratchFile::ReplaceWith(TReplacingFile& target) const
{
  // A failed read raises before target receives a byte, so nothing is committed.
  target.Write(ReadWholeFile(name_));
  target.Commit();
}
