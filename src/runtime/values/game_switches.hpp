// The game's switches: ids from 1, packed 64 to a word. Reads outside the
// store give OFF; writes grow it, up to limits::kMaxSwitchId (writes above
// are ignored).
#pragma once

#include <cstdint>
#include <vector>

#include "lcf/reader/flag_set.hpp"

namespace corvalen::runtime {

class GameSwitches {
 public:
  // OFF for an id below 1 or above size().
  bool get(std::int32_t id) const;
  // Grows the store to `id` first; ignored for an id below 1 or above the
  // cap. Returns the value set (false when ignored).
  bool set(std::int32_t id, bool value);
  // Grows like set and flips the switch; returns the new value.
  bool toggle(std::int32_t id);
  // Grows the store to `last` when it is above 0 and above size() (at most
  // to the cap), then sets or flips every switch from max(first, 1) to last.
  void set_range(std::int32_t first, std::int32_t last, bool value);
  void toggle_range(std::int32_t first, std::int32_t last);

  std::uint64_t size() const { return len_; }
  void clear();

  // One flag per switch from id 1, as the save's system section lists them.
  lcf::FlagSet to_save() const;
  // Takes the saved list; entries past the cap are dropped.
  void load_save(const lcf::FlagSet& flags);

 private:
  // Grows to `id` (1..cap) when it is above the length.
  void grow(std::int32_t id);
  template <typename Change>
  void change_range(std::int32_t first, std::int32_t last, Change change);

  std::vector<std::uint64_t> bits_;
  std::uint64_t len_ = 0;
};

}  // namespace corvalen::runtime
