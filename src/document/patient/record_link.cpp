/*
 * Keeps the links to a record in a doubly linked list threaded through the links themselves, with
 * its head in the record. Reset puts a link at the head, Unhook takes it out in constant time, and
 * Clear empties them all.
 */
#include "document/patient/record_link.h"

#include "document/patient/rad_child.h"

TRecordLinks::~TRecordLinks()
{
  Clear();
}

void TRecordLinks::Clear()
{
  while (first_) {
    TRecordLinkBase* link = first_;
    // The head moves on before next_ is nulled, or the rest would be lost.
    first_ = link->next_;
    link->target_ = nullptr;
    link->prev_ = link->next_ = nullptr;
  }
}

TRecordLinkBase::TRecordLinkBase(TRadChild* target)
{
  Reset(target);
}

TRecordLinkBase::TRecordLinkBase(const TRecordLinkBase& other) noexcept
{
  Reset(other.target_);
}

TRecordLinkBase& TRecordLinkBase::operator=(const TRecordLinkBase& other) noexcept
{
  if (this != &other) Reset(other.target_);
  return *this;
}

TRecordLinkBase::~TRecordLinkBase()
{
  Unhook();
}

void TRecordLinkBase::Reset(TRadChild* target) noexcept
{
  if (target == target_) return;
  Unhook();
  if (!target) return;
  TRecordLinks& list = target->linkedBy;
  target_ = target;
  next_ = list.first_;
  if (next_) next_->prev_ = this;
  list.first_ = this;
}

void TRecordLinkBase::Unhook() noexcept
{
  if (!target_) return;
  if (prev_)
    prev_->next_ = next_;
  else
    target_->linkedBy.first_ = next_;
  if (next_) next_->prev_ = prev_;
  target_ = nullptr;
  prev_ = next_ = nullptr;
}
