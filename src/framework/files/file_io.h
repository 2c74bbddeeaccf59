#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// File and stream errors. Messages name the file and the system's reason; the errno that
// caused the error travels with it.
class EStreamError : public std::runtime_error {
public:
  explicit EStreamError(const std::string& message, int systemError = 0)
      : std::runtime_error(message), systemError_(systemError) {}
  // The errno behind the error; 0 when the system gave none.
  int SystemError() const { return systemError_; }

private:
  int systemError_;
};
class EFOpenError : public EStreamError {
public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// The system's text for an errno value.
std::string SystemReason(int error);
// "<what> "<file>". <the system's text for error>", the message of the file errors.
std::string FileErrorText(const char* what, const std::string& fileName, int error);

// Reads the whole file into a byte string. Raises EFOpenError when it cannot be
// opened and EReadError when reading fails.
std::string ReadWholeFile(const std::string& fileName);

// Writes the bytes to the file so that it is either complete or left as it was:
// the data goes to a temporary file beside it, is flushed to disk and then renamed
// over the target. An existing target that is not writable is refused (a read-only
// settings or data file stays read-only). Raises EFCreateError or EWriteError; on
// failure the temporary file is removed and the target is untouched.
void WriteFileAtomically(const std::string& fileName, std::string_view data);

// Makes a write beyond the process's file-size limit (RLIMIT_FSIZE) fail with EFBIG
// instead of ending the program with SIGXFSZ, so that the write error is reported and
// the temporary file removed. Called once at program start.
void IgnoreFileSizeLimitSignal();
