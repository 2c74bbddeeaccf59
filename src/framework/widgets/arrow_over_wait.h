#pragma once

// The normal arrow for the lifetime of the object while a wait cursor is showing, so that a
// box or dialog that waiting work shows is not covered by the hourglass; nothing otherwise.
class TArrowOverWait {
public:
  TArrowOverWait();
  ~TArrowOverWait();
  TArrowOverWait(const TArrowOverWait&) = delete;
  TArrowOverWait& operator=(const TArrowOverWait&) = delete;

private:
  bool pushed_;
};
