// The Ui without a window: the "Video" settings live in memory, presented
// frames are counted, a frame limit stops the player and screenshots
// scheduled for given frames are written as they are presented.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "player/cli/launch_config.hpp"
#include "player/ui.hpp"

namespace corvalen::player {

class HeadlessUi final : public Ui {
 public:
  // The video settings start from their defaults with "Fullscreen" and
  // "Vsync" off and no frame limit, where the settings accept it.
  HeadlessUi(std::int32_t width, std::int32_t height);

  // Stops the player once this many frames were presented.
  void set_max_frames(std::optional<std::uint64_t> frames) { max_frames_ = frames; }
  // The frame presented as number `frame` (the first is 1) is written to
  // `path`; a second schedule for the same frame replaces the first.
  void schedule_screenshot(std::uint64_t frame, std::string path) { scheduled_[frame] = std::move(path); }

  std::uint64_t presented() const { return presented_; }
  std::string_view title() const { return title_; }

  std::int32_t width() const override { return width_; }
  std::int32_t height() const override { return height_; }
  void present(const gfx::Bitmap& frame) override;
  bool process_events(runtime::InputState& input) override;
  void toggle_fullscreen() override;
  void toggle_zoom() override;
  std::uint8_t toggle_fps_display() override;
  void toggle_stretch() override;
  void toggle_vsync() override;
  void set_title(std::string_view title) override { title_ = title; }
  bool is_fullscreen() const override { return video_.fullscreen.value; }
  bool should_quit() const override;
  bool set_window_size(std::int32_t width, std::int32_t height) override;
  void set_video_choice(std::uint8_t choice) override { video_.scaling_mode.set(choice); }
  std::int32_t set_screen_scale(std::int32_t percent) override;
  bool show_fps() const override;
  bool fps_mode_is_window() const override { return video_.fps.value == kFpsOn; }
  void set_fps_mode(std::uint8_t mode) override;
  std::chrono::nanoseconds frame_limit() const override { return frame_time_; }
  void set_fps_limit(std::int32_t fps) override;
  bool reserved_flag() const override { return false; }
  std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> reserved_pair() const override { return {}; }
  runtime::VideoConfig video_config() const override;
  std::int64_t reserved_value() const override { return 0; }
  PlayerResult<void> take_screenshot(const gfx::Bitmap& frame, std::string_view path) override;

 private:
  static constexpr std::uint8_t kFpsOff = 0;
  static constexpr std::uint8_t kFpsOn = 1;
  static constexpr std::uint8_t kFpsOverlay = 2;

  std::optional<std::uint64_t> max_frames_;
  std::string title_ = "Corvalen";
  runtime::VideoConfig video_;
  std::map<std::uint64_t, std::string> scheduled_;
  std::chrono::nanoseconds frame_time_{0};
  std::uint64_t presented_ = 0;
  std::int32_t width_;
  std::int32_t height_;
  std::uint8_t last_fps_mode_ = kFpsOff;
};

// The Ui a player built from a command line gets: 320, 416 or 560 wide
// for the "GameResolution" choice and 240 high, stopping after
// `max_frames`, and with "--screenshot-at N" writing presented frame N to
// the screenshot path, else to "screenshot_N.png".
std::unique_ptr<HeadlessUi> make_headless_ui(const LaunchConfig& launch);

}  // namespace corvalen::player
