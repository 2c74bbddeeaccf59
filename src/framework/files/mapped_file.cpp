#include "framework/files/mapped_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/files/file_io.h"

namespace {

// Maps smaller than this are read instead: a read costs less than a map and its unmap.
constexpr size_t kSmallestMapped = 64 * 1024;

// The live maps, looked up by the bus-error handler. Reading a page of a file truncated
// under its map raises SIGBUS; the handler puts a page of zeros in its place and marks
// the map cut, and every other bus error goes to the disposition found before.
struct TGuardedMap {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};
std::array<TGuardedMap, 32> guardedMaps;
struct sigaction previousBusAction {};
uintptr_t pageSize = 4096;

void OnBusError(int signal, siginfo_t* info, void* context)
{
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (TGuardedMap& map : guardedMaps) {
    if (address < map.begin.load() || address >= map.end.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
    if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      map.cut = true;
      return;
    }
  }
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    previousBusAction.sa_sigaction(signal, info, context);
    return;
  }
  // Not a file cut short: the previous disposition takes it (by default the program ends).
  ::sigaction(SIGBUS, &previousBusAction, nullptr);
  ::raise(SIGBUS);
}

bool InstallBusErrorGuard()
{
  static const bool installed = [] {
    pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    ::sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &previousBusAction) == 0;
  }();
  return installed;
}

// An entry of the table for the map, or -1 when all are taken.
int Guard(const void* map, size_t size)
{
  for (size_t i = 0; i < guardedMaps.size(); ++i) {
    TGuardedMap& entry = guardedMaps[i];
    if (entry.taken.exchange(true)) continue;
    entry.cut = false;
    entry.end = reinterpret_cast<uintptr_t>(map) + size;
    entry.begin = reinterpret_cast<uintptr_t>(map);
    return static_cast<int>(i);
  }
  return -1;
}

void Unguard(int index)
{
  TGuardedMap& entry = guardedMaps[static_cast<size_t>(index)];
  entry.begin = 0;
  entry.end = 0;
  entry.taken = false;
}

}  // namespace

MappedFile::MappedFile(const std::string& fileName)
{
  fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  const bool mappable = fd_ >= 0 && ::fstat(fd_, &info) == 0 &&
                        S_ISREG(info.st_mode) &&
                        static_cast<uint64_t>(info.st_size) >= kSmallestMapped &&
                        static_cast<uint64_t>(info.st_size) <= SIZE_MAX && InstallBusErrorGuard();
  if (mappable) {
    const auto size = static_cast<size_t>(info.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
    if (map != MAP_FAILED) {
      guard_ = Guard(map, size);
      if (guard_ >= 0) {
        map_ = map;
        size_ = size;
        return;
      }
      ::munmap(map, size);
    }
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // The reader names the file and the system's reason on failure.
  read_ = ReadWholeFile(fileName);
}

MappedFile::~MappedFile()
{
  if (!map_) return;
  // Out of the table first: a map made at the same address next must not meet this entry.
  Unguard(guard_);
  ::munmap(map_, size_);
  ::close(fd_);
}

std::string_view MappedFile::Bytes() const
{
  if (!map_) return read_;
  return {static_cast<const char*>(map_), size_};
}

bool MappedFile::Intact() const
{
  if (!map_) return true;
  // A cut inside the last page raises no bus error: the file's length tells.
  struct stat info {};
  return !guardedMaps[static_cast<size_t>(guard_)].cut.load() && ::fstat(fd_, &info) == 0 &&
         static_cast<uint64_t>(info.st_size) >= size_;
}
