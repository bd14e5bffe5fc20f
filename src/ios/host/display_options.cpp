/*
 * Keeps the host's display choices within their ranges at the moment they are stored, so the
 * getters can hand them out unchecked. Only the speed factor combines a stored choice with the
 * game's own configuration.
 */
#include "ios/host/display_options.hpp"

#include <algorithm>

#include "ios/host/runtime_records.hpp"
#include "runtime/config.hpp"

namespace corvalen::ios {
namespace {

constexpr std::int32_t kMinFrameLimit = 15;
constexpr std::int32_t kMaxFrameLimit = 240;
constexpr std::int32_t kMinSpeed = 2;
constexpr std::int32_t kMaxSpeed = 10;

}  // namespace

// Only negative limits are changed here: a record with 5 keeps 5, while set_frame_limit turns 5
// into 15.
DisplayOptions::DisplayOptions(const RuntimeSettings& settings)
    : frame_limit_(std::max(settings.fps_limit, 0)),
      fps_display_(std::clamp(settings.fps_display, 0, 2)),
      fast_forward_speed_(std::clamp(settings.fast_forward_speed, kMinSpeed, kMaxSpeed)) {}

void DisplayOptions::set_frame_limit(std::int32_t value) {
  // Zero is kept apart because the clamp would turn "no limit" into 15.
  frame_limit_ = value <= 0 ? 0 : std::clamp(value, kMinFrameLimit, kMaxFrameLimit);
}

void DisplayOptions::set_fps_display(std::int32_t value) { fps_display_ = std::clamp(value, 0, 2); }

void DisplayOptions::set_fast_forward_mode(std::int32_t value) { fast_forward_mode_ = std::clamp(value, 0, 2); }

void DisplayOptions::set_fast_forward_speed(std::int32_t value) {
  fast_forward_speed_ = std::clamp(value, kMinSpeed, kMaxSpeed);
}

void DisplayOptions::set_scaling_mode(std::int32_t value) { scaling_mode_ = std::clamp(value, 0, 2); }

double DisplayOptions::fast_forward_factor(const runtime::InputConfig& config) const {
  if (fast_forward_mode_ != 1 && fast_forward_mode_ != 2) return 1.0;
  const std::int32_t value = fast_forward_mode_ == 1 ? config.speed_modifier_a.value : config.speed_modifier_b.value;
  // Settings of 2, 0 or -4 all give 2.0, and from 3 on the setting is the factor itself.
  return value < 3 ? 2.0 : value;
}

}  // namespace corvalen::ios
