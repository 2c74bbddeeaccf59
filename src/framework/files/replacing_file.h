#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A file written in pieces that replaces its target only when committed: the bytes go to a
// new temporary file beside the target; Commit flushes it to disk and renames it over the
// target, Rollback (or the destructor, when nothing was committed) removes it and leaves the
// target as it was. Every file the program replaces goes through here (WriteFileAtomically
// for bytes held whole), so a file written is complete or absent.
class TReplacingFile {
public:
  // Creates the temporary file. Through a symbolic link the file it points to is replaced.
  // An existing target that is a folder or is not writable is refused (a read-only file stays
  // read-only), as is a folder where no file can be created: EFCreateError naming the file
  // and the system's reason.
  explicit TReplacingFile(const std::string& fileName);
  // The same through the temporary file temporaryName, created new (refused when it exists).
  TReplacingFile(const std::string& fileName, const std::string& temporaryName);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // Appends the bytes after those written so far. Raises EWriteError naming the file and the
  // system's reason; the target stays untouched.
  void Write(std::string_view data);
  // Overwrites bytes already written, offset counting from the start. Raises as Write.
  void WriteAt(int64_t offset, std::string_view data);
  // The bytes written so far.
  int64_t Size() const { return size_; }
  // Flushes the file to disk and renames it over the target; it has the target's permissions
  // (those of a new file when there was none). Raises EWriteError (the temporary file removed,
  // the target untouched).
  void Commit();
  // Removes the temporary file; nothing more can be written. Never raises.
  void Rollback() noexcept;

private:
  [[noreturn]] void Fail(const char* what, int error);

  std::string fileName_;  // as given, for messages
  std::string target_;  // the file renamed over, links resolved
  std::string temporary_;
  int fd_ = -1;
  int64_t size_ = 0;
};
