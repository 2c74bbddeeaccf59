#pragma once
// Makes the n-th allocation from now (0 = the next) fail with std::bad_alloc, so that
// a test can run out of memory at every allocation of an operation in turn. Replaces the
// global operator new of the test program; allocations are counted only while armed.

#include <cstdint>

class FailingAllocation {
public:
  explicit FailingAllocation(int64_t n);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // True once the armed allocation has failed.
  bool Fired() const;
};

// Runs op with the n-th allocation failing, for n = 0, 1, ... until op finishes with no
// failure; check(failed) is called after each run. Returns how many runs failed.
template <class Op, class Check>
int RunWithEachAllocationFailing(Op op, Check check)
{
  for (int n = 0;; ++n) {
    bool fired;
    {
      FailingAllocation failing(n);
      op();
      fired = failing.Fired();
    }
    check(fired);
    if (!fired) return n;
  }
}
