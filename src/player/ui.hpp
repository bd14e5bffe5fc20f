// The player's platform: screen size, presenting frames, platform events,
// the display toggles behind the engine hotkeys, the window title and the
// video settings. The operations keep their slot order.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "gfx/bitmap/bitmap.hpp"
#include "player/player_error.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"

namespace corvalen::player {

class Ui {
 public:
  virtual ~Ui() = default;

  virtual std::int32_t width() const = 0;
  virtual std::int32_t height() const = 0;
  virtual void present(const gfx::Bitmap& frame) = 0;
  // False when the player should stop.
  virtual bool process_events(runtime::InputState& input) = 0;
  virtual void toggle_fullscreen() = 0;
  virtual void toggle_zoom() = 0;
  // Switches between off and the last mode that was on; returns the mode.
  virtual std::uint8_t toggle_fps_display() = 0;
  virtual void toggle_stretch() = 0;
  virtual void toggle_vsync() = 0;
  virtual void set_title(std::string_view title) = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool should_quit() const = 0;
  // False, changing nothing, when either size is 0.
  virtual bool set_window_size(std::int32_t width, std::int32_t height) = 0;
  virtual void set_video_choice(std::uint8_t choice) = 0;
  // Returns the percent clamped to 50..150.
  virtual std::int32_t set_screen_scale(std::int32_t percent) = 0;
  virtual bool show_fps() const = 0;
  virtual bool fps_mode_is_window() const = 0;
  virtual void set_fps_mode(std::uint8_t mode) = 0;
  // 0 means no limit.
  virtual std::chrono::nanoseconds frame_limit() const = 0;
  virtual void set_fps_limit(std::int32_t fps) = 0;
  // Slots kept for the platform; nothing calls them.
  virtual bool reserved_flag() const = 0;
  virtual std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> reserved_pair() const = 0;
  virtual runtime::VideoConfig video_config() const = 0;
  virtual std::int64_t reserved_value() const = 0;
  virtual PlayerResult<void> take_screenshot(const gfx::Bitmap& frame, std::string_view path) = 0;
};

}  // namespace corvalen::player
