#include "ios/host/host_runtime.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <utility>

#include "gfx/bitmap/pixel.hpp"
#include "ios/audio/host_audio_service.hpp"
#include "ios/host/option_parsers.hpp"
#include "ios/save_file_name.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

constexpr std::uint64_t kHashBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kHashPrime = 0x100000001B3ull;

std::uint64_t saturating_increment(std::uint64_t value) {
  return value == std::numeric_limits<std::uint64_t>::max() ? value : value + 1;
}

std::int32_t frame_width(std::int32_t game_resolution) {
  if (game_resolution == 2) return 560;
  if (game_resolution == 1) return 416;
  return 320;
}

std::uint8_t choice_index(std::int32_t value) { return value == 1 || value == 2 ? static_cast<std::uint8_t>(value) : 0; }

bool screen_side(std::optional<std::uint32_t> side) {
  return side && *side >= kMinScreenSide && *side <= kMaxScreenSide;
}

// Creates `path` with its missing parents; an existing folder is fine.
std::error_code create_folder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error && std::filesystem::is_directory(path)) error.clear();
  return error;
}

}  // namespace

HostRuntime::HostRuntime(RuntimeSettings settings_in, SharedAudio audio_in, HostLogCallback callback, void* user,
                         ClockFactory clock_factory)
    : settings(std::move(settings_in)),
      audio(std::move(audio_in)),
      log_callback(callback),
      log_user(user),
      frame_limit(std::max(settings.fps_limit, 0)),
      fast_forward_speed(std::clamp(settings.fast_forward_speed, 2, 10)),
      clock_factory_(std::move(clock_factory)) {
  settings.fps_display = std::clamp(settings.fps_display, 0, 2);
  frame.width = frame_width(settings.game_resolution);
  frame.height = 240;
  frame.rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
  for (std::size_t i = 0; i < frame.rgba.size(); i += 4) frame.rgba[i + 3] = 255;
  recount_save_files();
}

void HostRuntime::recount_save_files() { save_files = count_save_files(settings.save_root); }

void HostRuntime::set_error(std::string message) {
  log_to_host(*log_ring, log_callback, log_user, lcf::LogLevel::Error, message);
  last_error = std::move(message);
}

void HostRuntime::warn(std::string_view message) {
  log_to_host(*log_ring, log_callback, log_user, lcf::LogLevel::Warning, message);
}

runtime::InputState* HostRuntime::game_input() { return player ? &player->game().input : nullptr; }

std::expected<void, std::string> HostRuntime::start() {
  if (started && running) return {};
  auto fail = [this](std::string text) -> std::expected<void, std::string> {
    set_error(text);
    return std::unexpected(std::move(text));
  };
  std::error_code exists_error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(settings.game_root, exists_error))) {
    return fail(fmt::format("Game root does not exist: {}", settings.game_root));
  }
  if (const std::error_code error = create_folder(settings.save_root)) {
    return fail(fmt::format("Failed to create save directory {}: {}", settings.save_root, error.message()));
  }
  if (settings.cache_root) (void)create_folder(*settings.cache_root);

  const std::vector<std::string> arguments = start_arguments();
  std::unique_ptr<player::Player> next =
      player::Player::from_args(arguments, clock_factory_ ? clock_factory_() : nullptr);
  player::LaunchConfig& launch = next->launch();
  launch.disable_rtp = settings.no_rtp;
  if (settings.rtp_path) launch.rtp_path = *settings.rtp_path;
  if (settings.language) {
    const std::string_view language = lcf::trim_white_space(*settings.language);
    if (!language.empty()) launch.language = std::string(language);
  }

  runtime::GameState& game = next->game();
  const std::uint8_t logos = settings.startup_logos == 0 ? 0 : settings.startup_logos == 2 ? 2 : 1;
  game.user_config.player.startup_logos.set(logos);
  game.user_config.input.speed_modifier_a.set(fast_forward_speed);
  game.user_config.video.scaling_mode.set(choice_index(scaling_mode));
  next->set_fps_display(choice_index(settings.fps_display));
  next->ui().set_fps_limit(frame_limit);
  audio.set_output_rate(static_cast<std::uint32_t>(settings.output_sample_rate));
  audio.set_music_volume(settings.music_volume);
  audio.set_sound_volume(settings.sound_volume);
  next->use_host_services(std::make_unique<HostAudioService>(audio), make_host_log_sink(log_ring, log_callback, log_user));

  auto boot = next->start();
  if (!boot) return fail(fmt::format("Failed to boot Corvalen project: {}", boot.error().format_message()));
  if (!boot->game_found) {
    return fail(fmt::format("No valid RPG Maker 2000/2003 or Corvalen project found at {}", settings.game_root));
  }
  fonts.remember_defaults(game.graphics);
  player.reset();
  player = std::move(next);
  if (auto applied = fonts.apply(*player); !applied) warn(applied.error());

  if (settings.fake_resolution) game.game_config.fake_resolution.set(true);
  if (screen_side(extras.resolution_width) && screen_side(extras.resolution_height)) {
    player->set_screen_size(static_cast<std::int32_t>(*extras.resolution_width),
                            static_cast<std::int32_t>(*extras.resolution_height));
  }
  player->restart_frame_clock();
  last_save_count = game.system.save_count;
  recount_save_files();
  started = true;
  running = true;
  paused = false;
  accumulators = {};
  audio.set_paused(false);
  redraw_frame();
  return {};
}

double HostRuntime::fast_forward_factor() const {
  if (!player || (fast_forward_mode != 1 && fast_forward_mode != 2)) return 1.0;
  const runtime::InputConfig& config = player->game().user_config.input;
  const std::int32_t value = fast_forward_mode == 1 ? config.speed_modifier_a.value : config.speed_modifier_b.value;
  return value < 3 ? 2.0 : value;
}

double HostRuntime::speed_factor() const {
  if (fast_forward_mode == 1 || fast_forward_mode == 2) return fast_forward_factor();
  const double speed = player->game().clock.speed;
  return speed > 1.0 ? speed : 1.0;
}

std::int32_t HostRuntime::tick(double elapsed) {
  if (!started) return -1;
  if (!running) return 0;
  if (paused) return 1;
  if (!player) {
    running = false;
    return 0;
  }
  const StepPlan plan = plan_steps(accumulators, elapsed, speed_factor());
  accumulators = plan.after;
  if (plan.steps == 0) return 1;

  player->advance_frame_clock(
      std::chrono::duration_cast<player::Player::Duration>(std::chrono::duration<double>(plan.real_time)));
  for (std::uint32_t step = 0; step < plan.steps; ++step) {
    if (!run_step()) {
      running = false;
      present_frame();
      return 0;
    }
  }
  present_frame();
  return 1;
}

bool HostRuntime::run_step() {
  if (step_hook) step_hook();
  runtime::GameState& game = player->game();
  latches.merge_into(game.input, fast_forward_mode);
  // Before and after the update, so a message that closes within the step
  // is still seen.
  std::optional<VisibleText> text_before = snapshot_visible_text();
  // The overlay is drawn by the update's own composition (set_fps_display).
  const bool goes_on = player->update();
  steps = saturating_increment(steps);
  const bool screenshot = game.input.is_triggered(runtime::InputButton::TAKE_SCREENSHOT);
  const std::int32_t save_count = game.system.save_count;
  std::optional<VisibleText> text_after = snapshot_visible_text();
  latches.release_pulses(game.input);
  record_visible_text(std::move(text_before), std::move(text_after));
  if (screenshot) screenshot_generation = saturating_increment(screenshot_generation);
  if (save_count != last_save_count) {
    last_save_count = save_count;
    save_generation = saturating_increment(save_generation);
    recount_save_files();
  }
  return goes_on;
}

void HostRuntime::present_frame() {
  if (!player) return;
  const gfx::Bitmap& bitmap = player->game().graphics.frame;
  const auto width = static_cast<std::int32_t>(bitmap.width());
  const auto height = static_cast<std::int32_t>(bitmap.height());
  const std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  bool resized = false;
  if (width != frame.width || height != frame.height || frame.rgba.size() != length) {
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(length, 255);
    resized = true;
  }
  const std::span<const gfx::Pixel> pixels = bitmap.pixels();
  const std::size_t count = std::min(pixels.size(), frame.rgba.size() / 4);
  std::uint64_t hash = kHashBasis;
  std::uint8_t* out = frame.rgba.data();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    const gfx::Pixel pixel = pixels[i] | 0xFF000000u;
    out[0] = static_cast<std::uint8_t>(pixel);
    out[1] = static_cast<std::uint8_t>(pixel >> 8);
    out[2] = static_cast<std::uint8_t>(pixel >> 16);
    out[3] = 255;
    hash = (hash ^ pixel) * kHashPrime;
  }
  if (resized || hash != frame.hash || frame.generation == 0) {
    frame.generation = saturating_increment(frame.generation);
    frame.hash = hash;
  }
  if (text_layout_tracking) refresh_text_layout();
}

std::int32_t HostRuntime::apply_resolution(std::int32_t width, std::int32_t height) {
  const auto in_range = [](std::int32_t side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
  if (!in_range(width) || !in_range(height)) return -1;
  settings.game_resolution = height != 240 ? 0 : width == 416 ? 1 : width == 560 ? 2 : 0;
  extras.resolution_width = static_cast<std::uint32_t>(width);
  extras.resolution_height = static_cast<std::uint32_t>(height);
  if (!player) {
    frame.width = width;
    frame.height = height;
    return 0;
  }
  if (!player->set_screen_size(width, height)) return -1;
  redraw_frame();
  return 0;
}

std::expected<void, std::string> HostRuntime::apply_fonts() {
  if (!player) return {};
  CORVALEN_RETURN_IF_ERROR(fonts.apply(*player));
  redraw_frame();
  return {};
}

void HostRuntime::redraw_frame() {
  player->compose_frame();
  present_frame();
}

void HostRuntime::set_paused(bool value) {
  if (value == paused) return;
  paused = value;
  audio.set_paused(value);
  if (!player) return;
  if (value) {
    player->pause_music(true);
    return;
  }
  clear_game_input(player->game().input);
  player->pause_music(false);
  player->restart_frame_clock();
  accumulators = {};
}

void HostRuntime::clear_input() {
  latches.clear();
  if (runtime::InputState* input = game_input()) clear_game_input(*input);
}

void HostRuntime::halt() {
  running = false;
  paused = true;
  audio.set_paused(true);
  if (!player) return;
  flush_recording();
  player->request_quit();
  player->stop_audio();
}

std::chrono::nanoseconds HostRuntime::wall_now() {
  if (player) return player->game().time_source().wall_now();
  if (clock_factory_) return clock_factory_()->wall_now();
  return runtime::SystemClock().wall_now();
}

void HostRuntime::flush_recording() {
  // A recording that cannot be written costs the game nothing.
  if (player) (void)player->write_input_recording();
}

RuntimeStatus HostRuntime::status() const {
  RuntimeStatus out{};
  out.width = frame.width;
  out.height = frame.height;
  out.running = running ? 1 : 0;
  out.paused = paused ? 1 : 0;
  out.frame_rate = frame_limit > 0 ? frame_limit : 60;
  out.fast_forward_mode = fast_forward_mode;
  out.steps = steps;
  out.frame_generation = frame.generation;
  out.save_generation = save_generation;
  out.screenshot_generation = screenshot_generation;
  if (player) {
    runtime::GameState& game = player->game();
    if (fast_forward_mode <= 0) out.fast_forward_mode = game.clock.speed > 1.0f ? 1 : 0;
    const scenes::Scene* top = player->scenes().top();
    out.scene_type = top ? static_cast<std::int32_t>(top->scene_type()) : 0;
    out.in_battle = out.scene_type == static_cast<std::int32_t>(runtime::SceneType::Battle) || game.in_battle ? 1 : 0;
    out.map_id = game.map.player.map_id;
    out.map_x = game.map.player.position_x;
    out.map_y = game.map.player.position_y;
    if (frame_limit <= 0) out.frame_rate = game.clock.frame_rate;
    out.engine_flags = game.engine_flags;
    out.map_frames = game.frame_count;
  }
  {
    auto guard = log_ring->mutex.lock();
    if (!log_ring->mutex.poisoned()) {
      out.warnings = log_ring->warnings;
      out.errors = log_ring->errors;
    }
  }
  return out;
}

}  // namespace corvalen::ios
