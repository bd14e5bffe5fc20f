/*
 * Fills the ring of recent commands and prints its newest entries.
 */
#include "interpreter/core/recent_commands.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvalen::interpreter {

std::string RecentCommand::display_name() const {
  return name.empty() ? fmt::format("Unknown({})", code) : std::string(name);
}

void RecentCommandRing::push(const RecentCommand& entry) {
  if (size_ == kCapacity) {
    // When full, start_ marks the oldest entry: it is overwritten and the next one becomes the
    // oldest, 63 wrapping to 0.
    entries_[start_] = entry;
    start_ = (start_ + 1) % kCapacity;
    return;
  }
  entries_[(start_ + size_) % kCapacity] = entry;
  ++size_;
}

std::string RecentCommandRing::format(std::size_t count) const {
  const auto shown = std::min(count, size_);
  std::string text = "[";
  // With 10 entries and a count of 3, positions 7 to 9 are shown.
  for (std::size_t i = size_ - shown; i < size_; ++i) {
    const auto& entry = (*this)[i];
    if (i != size_ - shown) text += ", ";
    text += fmt::format("e{}@{}[d{}]:{}({})", entry.event_id, entry.index, entry.depth, entry.display_name(),
                        entry.code);
  }
  return text + "]";
}

}  // namespace corvalen::interpreter
