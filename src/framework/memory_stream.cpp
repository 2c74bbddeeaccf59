/*
 * Copies bytes between callers and a vector at a position that may lie beyond the data's end.
 */
#include "framework/memory_stream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Read(void* buffer, size_t count)
{
  if (position_ >= data_.size())
    return 0;
  const size_t n = std::min(count, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, size_t count)
{
  if (count == 0)
    return;
  // With 4 bytes held and the position at 10, writing 2 grows the data to 12 and leaves bytes 4 to
  // 9 zero.
  if (position_ + count > data_.size())
    data_.resize(position_ + count);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ += count;
}

void TMemoryStream::Clear()
{
  data_.clear();
  position_ = 0;
}
