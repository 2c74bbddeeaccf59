/*
 * Reserves string memory and asks the kernel to back its aligned inner part with huge pages.
 */
#include "framework/files/large_buffer.h"

#include <cstdint>

#include <sys/mman.h>

void AdviseHugePages(const void* data, size_t size)
{
  constexpr uintptr_t hugePage = uintptr_t{1} << 21;
  if (size < 2 * hugePage) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
  // Rounds inwards: 4 MiB starting at 3 MiB gives first 4 MiB and last 6 MiB.
  const uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
  const uintptr_t last = (start + size) & ~(hugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void ReserveLargeBuffer(std::string& buffer, size_t size)
{
  buffer.reserve(size);
  AdviseHugePages(buffer.data(), size);
}
