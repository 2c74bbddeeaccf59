/*
 * Both operator new forms draw on one global countdown that FailingAllocation arms and disarms, so
 * a second live instance would overwrite the first.
 */
#include "support/allocation_failures.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> countdown{-1};
std::atomic<bool> fired{false};

void* Allocate(std::size_t size)
{
  // With n = 2 the calls read 2, 1, 0; the third throws and leaves -1, the disarmed state, so
  // later allocations succeed.
  if (countdown.load() >= 0 && countdown.fetch_sub(1) == 0) {
    fired = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

FailingAllocation::FailingAllocation(int64_t n)
{
  fired = false;
  countdown = n;
}

FailingAllocation::~FailingAllocation()
{
  countdown = -1;
}

bool FailingAllocation::Fired() const
{
  return fired;
}

void* operator new(std::size_t size)
{
  return Allocate(size);
}

void* operator new[](std::size_t size)
{
  return Allocate(size);
}

void operator delete(void* p) noexcept
{
  std::free(p);
}

void operator delete[](void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
  std::free(p);
}
