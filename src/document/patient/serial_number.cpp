/*
 * Draws numbers from one atomic counter, so concurrent callers get different values.
 */
#include "document/patient/serial_number.h"

#include <atomic>

uint64_t NewSerialNumber()
{
  static std::atomic<uint64_t> last{0};
  return ++last;
}
