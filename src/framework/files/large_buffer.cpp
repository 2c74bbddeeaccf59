#include "framework/files/large_buffer.h"

#include <cstdint>

#include <sys/mman.h>

void ReserveLargeBuffer(std::string& buffer, size_t size)
{
  buffer.reserve(size);
  constexpr uintptr_t hugePage = uintptr_t{1} << 21;
  if (size < 2 * hugePage) return;
  // Only whole huge pages inside the buffer can be advised.
  const auto start = reinterpret_cast<uintptr_t>(buffer.data());
  const uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
  const uintptr_t last = (start + size) & ~(hugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
