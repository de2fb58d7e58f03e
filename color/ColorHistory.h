// The colours the user settled on (a pick, a copy, a dialog's OK), newest
// first: a colour already in it moves to the front, and only the last
// `Capacity` are kept. The model alone; where it is kept between runs is
// THistoryStore's. Plain C++, no window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Types.h"

constexpr std::size_t kHistoryCapacity = 100;

struct THistoryEntry {
  TColor Color;       // 0x00BBGGRR, as RGB() makes it
  std::int64_t Time;  // when it was settled on: seconds since 1970 (UTC); 0 when not known
  bool operator==(const THistoryEntry&) const = default;
};

class TColorHistory {
 public:
  explicit TColorHistory(std::size_t Capacity = kHistoryCapacity) : capacity_(Capacity) {}

  // To the front; a colour already in the history moves there, with the new time.
  void Add(TColor Color, std::int64_t Time);
  // Whether the colour was there to remove.
  bool Remove(TColor Color);
  void Clear() { entries_.clear(); }
  // Entries as read from a file, newest first: the first of repeated colours
  // stands, and no more than the capacity are kept.
  void Assign(const std::vector<THistoryEntry>& NewestFirst);

  const std::vector<THistoryEntry>& Entries() const { return entries_; }
  std::size_t Capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::vector<THistoryEntry> entries_;
};
