/*
 * Stores switches as bits in 64-bit words, with a separate length that counts switches, not words.
 * Writes check the id, grow the store and then change one bit; the range calls grow once and go
 * through the same single write. Bits beyond the length stay 0, so a switch gained by growing
 * starts OFF.
 */
#include "runtime/values/game_switches.hpp"

#include <algorithm>

#include "lcf/limits.hpp"

namespace corvalen::runtime {

namespace {

// Takes an index from 0, not an id: switch 65 has index 64, which is bit 0 of word 1.
constexpr std::uint64_t bit_of(std::uint64_t index) { return std::uint64_t{1} << (index % 64); }

bool writable(std::int32_t id) { return id >= 1 && id <= limits::kMaxSwitchId; }

}  // namespace

bool GameSwitches::get(std::int32_t id) const {
  if (id < 1 || static_cast<std::uint64_t>(id) > len_) return false;
  const auto index = static_cast<std::uint64_t>(id - 1);
  return (bits_[index / 64] & bit_of(index)) != 0;
}

void GameSwitches::grow(std::int32_t id) {
  const auto wanted = static_cast<std::uint64_t>(id);
  if (wanted <= len_) return;
  len_ = wanted;
  // Rounds up to whole words: 64 switches need one word, 65 need two.
  bits_.resize((len_ + 63) / 64, 0);
}

bool GameSwitches::set(std::int32_t id, bool value) {
  if (!writable(id)) return false;
  grow(id);
  const auto index = static_cast<std::uint64_t>(id - 1);
  if (value) {
    bits_[index / 64] |= bit_of(index);
  } else {
    bits_[index / 64] &= ~bit_of(index);
  }
  return value;
}

bool GameSwitches::toggle(std::int32_t id) {
  if (!writable(id)) return false;
  return set(id, !get(id));
}

template <typename Change>
void GameSwitches::change_range(std::int32_t first, std::int32_t last, Change change) {
  // The cap also bounds the loop, so `++id` cannot overflow when `last` is the largest 32-bit
  // value.
  const std::int32_t end = std::min(last, limits::kMaxSwitchId);
  if (end >= 1) grow(end);
  for (std::int32_t id = std::max(first, 1); id <= end; ++id) set(id, change(get(id)));
}

void GameSwitches::set_range(std::int32_t first, std::int32_t last, bool value) {
  change_range(first, last, [value](bool) { return value; });
}

void GameSwitches::toggle_range(std::int32_t first, std::int32_t last) {
  change_range(first, last, [](bool old) { return !old; });
}

void GameSwitches::clear() {
  bits_.clear();
  len_ = 0;
}

lcf::FlagSet GameSwitches::to_save() const {
  lcf::FlagSet flags(len_);
  for (std::uint64_t index = 0; index < len_; ++index) flags.set(index, (bits_[index / 64] & bit_of(index)) != 0);
  return flags;
}

void GameSwitches::load_save(const lcf::FlagSet& flags) {
  clear();
  const auto count = std::min<std::size_t>(flags.size(), limits::kMaxSwitchId);
  if (count == 0) return;
  grow(static_cast<std::int32_t>(count));
  for (std::size_t index = 0; index < count; ++index) {
    // The words are all 0 after clear and grow, so only the ON flags need writing.
    if (flags.get(index)) bits_[index / 64] |= bit_of(index);
  }
}

}  // namespace corvalen::runtime
