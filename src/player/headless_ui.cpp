/*
 * Plays the part of a display by keeping its settings and counters in memory. present() drives the
 * rest: it advances the frame number, which selects the scheduled screenshots and which
 * should_quit() compares with the frame limit. The toggles and setters change video_, while
 * video_config() hands out an edited copy of it.
 */
#include "player/headless_ui.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "player/screenshot.hpp"

namespace corvalen::player {

HeadlessUi::HeadlessUi(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
  video_.fullscreen.set(false);
  video_.vsync.set(false);
  video_.fps_limit.set(0);
}

void HeadlessUi::present(const gfx::Bitmap& frame) {
  // Counted before the lookup below, so the first frame matches a schedule for 1. At the largest
  // value the count stays put instead of wrapping to 0.
  if (presented_ < std::numeric_limits<std::uint64_t>::max()) ++presented_;
  // A failed scheduled screenshot does not stop the frame loop.
  if (const auto it = scheduled_.find(presented_); it != scheduled_.end()) (void)write_screenshot(frame, it->second);
}

bool HeadlessUi::process_events(runtime::InputState& /*input*/) { return !should_quit(); }

void HeadlessUi::toggle_fullscreen() { video_.fullscreen.set(!video_.fullscreen.value); }

void HeadlessUi::toggle_zoom() {
  const auto zoom = video_.window_zoom.value;
  // Cycles 1, 2, 3 and back to 1; another value, such as 5, also goes to 1.
  video_.window_zoom.set(zoom == 1 ? 2 : zoom == 2 ? 3 : 1);
}

std::uint8_t HeadlessUi::toggle_fps_display() {
  auto& fps = video_.fps;
  if (fps.value != kFpsOff) {
    last_fps_mode_ = fps.value;
    // When the setting refuses the change, the mode still in force is returned.
    return fps.set(kFpsOff) ? kFpsOff : fps.value;
  }
  if (!fps.accepts_values()) return kFpsOff;
  // Brings back the mode that was last switched off: overlay mode 2 toggled twice is 2 again. With
  // none remembered it starts at kFpsOn.
  const std::uint8_t wanted = last_fps_mode_ == kFpsOff ? kFpsOn : last_fps_mode_;
  fps.set(wanted);
  return wanted;
}

void HeadlessUi::toggle_stretch() { video_.stretch.set(!video_.stretch.value); }

void HeadlessUi::toggle_vsync() { video_.vsync.set(!video_.vsync.value); }

// Without a limit this is false; a limit of 0 is reached before a frame is presented.
bool HeadlessUi::should_quit() const { return max_frames_ && presented_ >= *max_frames_; }

bool HeadlessUi::set_window_size(std::int32_t width, std::int32_t height) {
  if (width == 0 || height == 0) return false;
  width_ = width;
  height_ = height;
  return true;
}

std::int32_t HeadlessUi::set_screen_scale(std::int32_t percent) {
  const auto clamped = std::clamp(percent, 50, 150);
  video_.screen_scale.set(clamped);
  return clamped;
}

bool HeadlessUi::show_fps() const {
  return video_.fps.value == kFpsOverlay || (video_.fps.value == kFpsOn && video_.fullscreen.value);
}

void HeadlessUi::set_fps_mode(std::uint8_t mode) {
  video_.fps.set(mode);
  last_fps_mode_ = mode;
}

void HeadlessUi::set_fps_limit(std::int32_t fps) {
  video_.fps_limit.set(fps);
  // 60 gives 16,666,666 ns per frame. Zero or less means no limit and must not reach the division.
  frame_time_ = fps > 0 ? std::chrono::nanoseconds(1'000'000'000 / fps) : std::chrono::nanoseconds(0);
}

runtime::VideoConfig HeadlessUi::video_config() const {
  // Edited as a copy, so that disabling entries for the caller leaves the live settings usable by
  // the toggles.
  auto video = video_;
  for (runtime::ConfigParam* param :
       std::initializer_list<runtime::ConfigParam*>{&video.vsync, &video.fullscreen, &video.fps_limit,
                                                    &video.window_zoom, &video.scaling_mode, &video.stretch,
                                                    &video.pause_when_focus_lost, &video.touch_ui,
                                                    &video.game_resolution, &video.screen_scale}) {
    param->enabled = false;
  }
  if (video.renderer.enabled) {
    video.renderer.value = "Headless (Software)";
    video.renderer.locked = true;
  }
  return video;
}

std::unique_ptr<HeadlessUi> make_headless_ui(const LaunchConfig& launch) {
  constexpr std::array<std::int32_t, 3> kWidths = {320, 416, 560};
  // A choice past the table takes its last width, so 7 gives 560.
  const auto choice = std::min<std::size_t>(launch.user.video.game_resolution.value, kWidths.size() - 1);
  auto ui = std::make_unique<HeadlessUi>(kWidths[choice], 240);
  ui->set_max_frames(launch.max_frames);
  if (const auto frame = launch.screenshot_at)
    ui->schedule_screenshot(*frame, launch.screenshot_path.value_or(fmt::format("screenshot_{}.png", *frame)));
  return ui;
}

PlayerResult<void> HeadlessUi::take_screenshot(const gfx::Bitmap& frame, std::string_view path) {
  return write_screenshot(frame, path);
}

}  // namespace corvalen::player
