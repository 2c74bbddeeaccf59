#pragma once

#include <fstream>
#include <functional>
#include <string>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace memory_cap_detail {

// The child's bytes now of what a limit counts: the whole address space, or (RLIMIT_DATA)
// its writable private memory, the heap among it.
inline rlim_t BytesHeld(int resource)
{
  if (resource != RLIMIT_DATA) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
  }
  std::ifstream status("/proc/self/status");
  for (std::string key; status >> key;) {
    if (key == "VmData:") {
      rlim_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

inline std::string TextUnderCap(int resource, rlim_t headroom,
                                const std::function<std::string()>& body)
{
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    // The heap gives its free top back, and allocations of a megabyte or more become maps
    // of their own, so the cap meets them however much room the heap had free.
    if (resource == RLIMIT_DATA) {
      ::malloc_trim(0);
      ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    }
    const rlim_t cap = BytesHeld(resource) + headroom;
    const rlimit limit{cap, cap};
    std::string told = "no cap";
    try {
      if (::setrlimit(resource, &limit) == 0) told = body();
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

}  // namespace memory_cap_detail

// Runs body in a child process whose address space may grow by only headroom bytes past
// what it holds, so that a large allocation fails at once (std::bad_alloc), and answers
// the text body answered ("no cap" when the child could not be set up). body must not use
// gtest assertions (they do not cross the fork).
inline std::string TextUnderMemoryCap(rlim_t headroom, const std::function<std::string()>& body)
{
  return memory_cap_detail::TextUnderCap(RLIMIT_AS, headroom, body);
}

// The same with only the writable memory capped: a large allocation fails, while a file
// mapped read-only still maps.
inline std::string TextUnderHeapCap(rlim_t headroom, const std::function<std::string()>& body)
{
  return memory_cap_detail::TextUnderCap(RLIMIT_DATA, headroom, body);
}
