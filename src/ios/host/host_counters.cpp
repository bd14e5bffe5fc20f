/*
 * Notices saves by comparing the game's save counter with the last one seen.
 */
#include "ios/host/host_counters.hpp"

namespace corvalen::ios {

void HostCounters::restart(std::int32_t save_count) { last_save_count_ = save_count; }

bool HostCounters::watch_save_count(std::int32_t save_count) {
  if (save_count == last_save_count_) return false;
  count_save(save_count);
  return true;
}

void HostCounters::count_save(std::int32_t save_count) {
  // Kept first-hand here so the next watch_save_count does not raise the generation again for the
  // same save.
  last_save_count_ = save_count;
  save_generation_.raise();
}

}  // namespace corvalen::ios
