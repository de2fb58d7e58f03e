#include "ColorHistory.h"

#include <algorithm>

namespace {

// Only the RGB value counts: a system colour's flag or a stray high byte
// would make the same colour two entries.
TColor Rgb(TColor c) { return c & 0xFFFFFF; }

}  // namespace

void TColorHistory::Add(TColor color, std::int64_t time) {
  color = Rgb(color);
  Remove(color);
  entries_.insert(entries_.begin(), THistoryEntry{color, time});
  if (entries_.size() > capacity_) entries_.resize(capacity_);
}

bool TColorHistory::Remove(TColor color) {
  color = Rgb(color);
  const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const THistoryEntry& e) { return e.Color == color; });
  if (at == entries_.end()) return false;
  entries_.erase(at);
  return true;
}

void TColorHistory::Assign(const std::vector<THistoryEntry>& newestFirst) {
  entries_.clear();
  for (const THistoryEntry& e : newestFirst) {
    if (entries_.size() == capacity_) break;
    const TColor c = Rgb(e.Color);
    if (std::none_of(entries_.begin(), entries_.end(), [&](const THistoryEntry& k) { return k.Color == c; }))
      entries_.push_back(THistoryEntry{c, e.Time});
  }
}
