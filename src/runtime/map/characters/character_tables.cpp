/*
 * Turns the speed, frequency and direction numbers of a character into sub-steps, frame counts and
 * cell offsets. The functions keep no state and accept any input, since values outside the
 * expected range are clamped, saturated or answered with a zero offset.
 */
#include <array>
#include <cstddef>
#include <limits>

#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

namespace {

// Speeds outside 1..6 read the nearest column.
std::size_t speed_column(std::int32_t move_speed) {
  if (move_speed < 1) return 0;
  if (move_speed > 6) return 5;
  return static_cast<std::size_t>(move_speed - 1);
}

// 24 does not divide 256: at speed 4 ten frames cover 240 sub-steps and the eleventh overshoots,
// which end_step() cuts back to 0.
constexpr std::array<std::int32_t, 6> kJumpSteps{8, 12, 16, 24, 32, 64};
constexpr std::array<std::int32_t, 6> kSpinPeriods{24, 16, 12, 8, 6, 4};
// Each walk period must stay below the stand period of the same speed, or animate_character()
// would change a standing pose before its hold applies.
constexpr std::array<std::int32_t, 6> kWalkFramePeriods{12, 10, 8, 6, 5, 4};
constexpr std::array<std::int32_t, 6> kStandFramePeriods{16, 12, 10, 8, 7, 6};

}  // namespace

std::int32_t walk_step(std::int32_t move_speed) {
  if (move_speed < 1) return 4;
  // Speed 4 is column 3, so 2 << 4 = 32 sub-steps and a cell takes 8 frames. The results, 4 to
  // 128, all divide 256, so a step ends exactly on its cell.
  return 2 << (speed_column(move_speed) + 1);
}

std::int32_t jump_step(std::int32_t move_speed) { return kJumpSteps[speed_column(move_speed)]; }
std::int32_t spin_period(std::int32_t move_speed) { return kSpinPeriods[speed_column(move_speed)]; }
std::int32_t walk_frame_period(std::int32_t move_speed) { return kWalkFramePeriods[speed_column(move_speed)]; }
std::int32_t stand_frame_period(std::int32_t move_speed) { return kStandFramePeriods[speed_column(move_speed)]; }

std::int32_t base_stop_time(std::int32_t move_frequency) {
  if (move_frequency >= 8) return 0;
  // A frequency from a save can be far below 1: the wait saturates.
  const std::int64_t exponent = 9 - static_cast<std::int64_t>(move_frequency);
  // 2^30 is the largest power of two an int32 holds. Frequency 3 gives 2^6 = 64 frames; anything
  // below -21 ends here.
  if (exponent > 30) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t{1} << exponent;
}

CellOffset direction_offset(std::int32_t direction) {
  switch (direction) {
    case 0: return {0, -1};
    case 1: return {1, 0};
    case 2: return {0, 1};
    case 3: return {-1, 0};
    case 4: return {1, -1};
    case 5: return {1, 1};
    case 6: return {-1, 1};
    case 7: return {-1, -1};
    default: return {};
  }
}

}  // namespace corvalen::runtime
