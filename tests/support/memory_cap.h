#pragma once

#include <fstream>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process whose address space may grow by only headroom bytes past
// what it holds, so that a large allocation fails at once (std::bad_alloc), and answers
// the text body answered ("no cap" when the child could not be set up). body must not use
// gtest assertions (they do not cross the fork).
inline std::string TextUnderMemoryCap(rlim_t headroom, const std::function<std::string()>& body)
{
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{cap, cap};
    std::string told = "no cap";
    try {
      if (::setrlimit(RLIMIT_AS, &limit) == 0) told = body();
    } catch (const std::exception& e) {
      told = std::string("escaped: ") + e.what();
    }
    if (::write(pipeEnds[1], told.data(), told.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string told;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) told.append(buffer, size_t(n));
  ::close(pipeEnds[0]);
  ::waitpid(child, nullptr, 0);
  return told;
}
