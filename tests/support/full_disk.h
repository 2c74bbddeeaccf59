#pragma once

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/files/file_io.h"

// Runs body in a child process whose files cannot grow past `limit` bytes, as on a full disk
// (a write beyond it fails with EFBIG; the signal is ignored as at program start), and
// answers the child's exit code: body's answer, or 100 when the child could not be set up
// or was ended by a signal. body must not use gtest assertions (they do not cross the fork).
inline int ExitCodeOnFullDisk(rlim_t limit, const std::function<int()>& body)
{
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(100);
    IgnoreFileSizeLimitSignal();
    int code = 100;
    try {
      code = body();
    } catch (...) {}
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}
