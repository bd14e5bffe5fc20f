// The host's display choices for its game, kept in this one place: the
// frame limit, the frame-rate display, the fast-forward mode and speed and
// the scaling mode. Chosen before the start they wait for it; the start
// and the commands hand them to the player.
#pragma once

#include <cstdint>

namespace corvalen::runtime {
struct InputConfig;
}

namespace corvalen::ios {

struct RuntimeSettings;

class DisplayOptions {
 public:
  // From the create record: the frame limit at least 0 (not clamped
  // further), the display 0..2 and the speed 2..10.
  explicit DisplayOptions(const RuntimeSettings& settings);

  // 0: none, else frames per second.
  std::int32_t frame_limit() const { return frame_limit_; }
  // 0 off, 1 on, 2 inside the render window.
  std::int32_t fps_display() const { return fps_display_; }
  // 0 none, 1 speed A ("SpeedModifierA"), 2 speed B ("SpeedModifierB").
  std::int32_t fast_forward_mode() const { return fast_forward_mode_; }
  std::int32_t fast_forward_speed() const { return fast_forward_speed_; }
  // 0 nearest, 1 integer, 2 bilinear.
  std::int32_t scaling_mode() const { return scaling_mode_; }

  // 0 or less: none; else clamped to 15..240.
  void set_frame_limit(std::int32_t value);
  // Each clamped to its range.
  void set_fps_display(std::int32_t value);
  void set_fast_forward_mode(std::int32_t value);
  void set_fast_forward_speed(std::int32_t value);
  void set_scaling_mode(std::int32_t value);

  // The game's speed under the fast-forward mode: the game's setting of
  // that mode's speed (below 3 counting as 2); 1.0 without a mode.
  double fast_forward_factor(const runtime::InputConfig& config) const;

 private:
  std::int32_t frame_limit_ = 0;
  std::int32_t fps_display_ = 0;
  std::int32_t fast_forward_mode_ = 0;
  std::int32_t fast_forward_speed_ = 3;
  std::int32_t scaling_mode_ = 0;
};

}  // namespace corvalen::ios
