// The counts a runtime keeps for the host: fixed steps run, saves and
// screenshots finished (generations the host compares to see that one
// happened) and the save files of the save folder. Every count saturates
// at its largest value instead of wrapping.
#pragma once

#include <cstdint>

namespace corvalen::ios {

// A count that stays at its largest value once there.
class SaturatingCount {
 public:
  constexpr explicit SaturatingCount(std::uint64_t start = 0) : value_(start) {}
  constexpr std::uint64_t value() const { return value_; }
  constexpr void raise() {
    if (value_ != kLargest) ++value_;
  }

 private:
  static constexpr std::uint64_t kLargest = ~std::uint64_t{0};
  std::uint64_t value_;
};

class HostCounters {
 public:
  std::uint64_t steps() const { return steps_.value(); }
  std::uint64_t save_generation() const { return save_generation_.value(); }
  std::uint64_t screenshot_generation() const { return screenshot_generation_.value(); }
  // The save files of the save root as last counted (count_save_files).
  std::uint64_t save_files() const { return save_files_; }

  void count_step() { steps_.raise(); }
  void count_screenshot() { screenshot_generation_.raise(); }
  // A start: `save_count`, the game's own save counter, becomes the one
  // last seen, so a loaded game's count raises nothing.
  void restart(std::int32_t save_count);
  // After a step: a save counter other than the last seen one means the
  // game saved; it is kept and the save generation raised. True then.
  bool watch_save_count(std::int32_t save_count);
  // A save the host asked for: raised whatever the counter says, which is
  // kept as the last seen one.
  void count_save(std::int32_t save_count);
  void set_save_files(std::uint64_t count) { save_files_ = count; }

 private:
  SaturatingCount steps_;
  SaturatingCount save_generation_;
  SaturatingCount screenshot_generation_;
  std::uint64_t save_files_ = 0;
  std::int32_t last_save_count_ = 0;
};

}  // namespace corvalen::ios
