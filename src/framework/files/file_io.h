#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// File and stream errors. Messages name the file and the system's reason.
class EStreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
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
