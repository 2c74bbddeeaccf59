#pragma once
// Non-owning links to records that cannot dangle. A record (TRadChild) knows every link
// that points at it and empties them all when it goes: when its patient deletes it or is
// closed (the patient and the open patients clear the links before freeing anything), and
// at the latest when the record is destroyed. Reading an emptied link gives null, so a
// holder sees that its record is gone instead of reading freed memory.
//
// A link costs three pointers and a record is linked by few, so making, copying and
// clearing links is cheap. Links are made, copied and cleared on the user-interface
// thread only: each touches the list of the record it points at.

class TRadChild;
class TRecordLinkBase;

// The links that point at one record; every record holds one (TRadChild::linkedBy).
class TRecordLinks {
public:
  TRecordLinks() = default;
  // A record made as a copy of another is pointed at by no link.
  TRecordLinks(const TRecordLinks&) noexcept {}
  TRecordLinks& operator=(const TRecordLinks&) noexcept { return *this; }
  ~TRecordLinks();

  // Empties every link that points at the record.
  void Clear();

private:
  friend class TRecordLinkBase;
  TRecordLinkBase* first_ = nullptr;
};

// The part of a link that does not depend on the kind of record (record_link.cpp).
class TRecordLinkBase {
public:
  // The record, or null when the link is empty or its record went.
  TRadChild* Target() const { return target_; }

protected:
  TRecordLinkBase() noexcept = default;
  explicit TRecordLinkBase(TRadChild* target);
  TRecordLinkBase(const TRecordLinkBase& other) noexcept;
  TRecordLinkBase& operator=(const TRecordLinkBase& other) noexcept;
  ~TRecordLinkBase();
  // Points the link at target (null: empties it).
  void Reset(TRadChild* target) noexcept;

private:
  friend class TRecordLinks;
  void Unhook() noexcept;

  TRadChild* target_ = nullptr;
  TRecordLinkBase* prev_ = nullptr;
  TRecordLinkBase* next_ = nullptr;
};

// A link to a record of kind T (TRadChild or a kind derived from it). Reads like a
// pointer: null once the record went; assigned from a pointer of kind T.
template <class T>
class TRecordLink : public TRecordLinkBase {
public:
  TRecordLink() noexcept = default;
  explicit TRecordLink(T* target) : TRecordLinkBase(target) {}
  TRecordLink& operator=(T* target) noexcept
  {
    Reset(target);
    return *this;
  }

  T* get() const { return static_cast<T*>(Target()); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
};
