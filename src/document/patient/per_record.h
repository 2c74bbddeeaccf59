#pragma once
// Values kept for records (a window per dataset, say), found by their record. Each entry
// holds a record link, so an entry whose record went — deleted by its patient, closed with
// it, or destroyed — is never found again, even when a new record takes the old address.
// The owner takes such entries back with TakeGone to release what they hold.

#include <optional>
#include <utility>
#include <vector>

#include "document/patient/record_link.h"

template <class V>
class TPerRecord {
public:
  // The value of a record; null when it has none.
  V* Find(const TRadChild& record)
  {
    for (TEntry& entry : entries_)
      if (entry.record.get() == &record) return &entry.value;
    return nullptr;
  }

  // Keeps a value for a record that has none yet.
  V& Add(TRadChild& record, V value)
  {
    entries_.push_back(TEntry{TRecordLink<TRadChild>(&record), std::move(value)});
    return entries_.back().value;
  }

  // Removes the record's entry and returns its value.
  std::optional<V> Take(const TRadChild& record)
  {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->record.get() == &record) {
        std::optional<V> value(std::move(it->value));
        entries_.erase(it);
        return value;
      }
    return std::nullopt;
  }

  // Removes the entries whose record went and returns their values.
  std::vector<V> TakeGone()
  {
    std::vector<V> gone;
    std::erase_if(entries_, [&gone](TEntry& entry) {
      if (entry.record) return false;
      gone.push_back(std::move(entry.value));
      return true;
    });
    return gone;
  }

  // Removes every entry and returns the values.
  std::vector<V> TakeAll()
  {
    std::vector<V> all;
    for (TEntry& entry : entries_) all.push_back(std::move(entry.value));
    entries_.clear();
    return all;
  }

private:
  struct TEntry {
    TRecordLink<TRadChild> record;
    V value;
  };
  std::vector<TEntry> entries_;
};
