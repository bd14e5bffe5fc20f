/*
 * Runs one game on behalf of a host: builds a player from the settings, turns elapsed host time
 * into fixed steps and copies the resulting picture into the host frame. start() boots a player
 * and hands it to run_player(), which resets the run flags; from then on tick() plans steps, runs
 * them through run_step() and presents once at the end. started_, running_ and paused_ decide what
 * tick() answers, and accumulators_ carries unspent time from one tick to the next. Settings and
 * extras live outside the player, so a change made between two starts is read by the next one.
 */
#include "ios/host/host_runtime.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

#include "ios/audio/host_audio_service.hpp"
#include "ios/host/option_parsers.hpp"
#include "ios/save_file_name.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::ios {
namespace {

constexpr std::int32_t kFrameHeight = 240;

// Mode 1 is 416 wide and mode 2 is 560; other values, negative ones included, fall to 320.
// apply_resolution() maps widths back to the same modes.
std::int32_t frame_width(std::int32_t game_resolution) {
  if (game_resolution == 2) return 560;
  if (game_resolution == 1) return 416;
  return 320;
}

// Checked before narrowing: cast straight to eight bits, 257 would turn into 1, while here it
// becomes 0.
std::uint8_t choice_index(std::int32_t value) { return value == 1 || value == 2 ? static_cast<std::uint8_t>(value) : 0; }

// An absent side counts as invalid, so start() resizes only when both sides were given and lie
// within the inclusive bounds.
bool valid_screen_side(std::optional<std::uint32_t> side) {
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

// frame_ and display_ are built from settings_, which the class must therefore declare before
// both: members initialise in declaration order, not in the order listed here.
HostRuntime::HostRuntime(RuntimeSettings settings, SharedAudio audio, HostLogCallback callback, void* user,
                         ClockFactory clock_factory)
    : settings_(std::move(settings)),
      audio_(std::move(audio)),
      log_callback_(callback),
      log_user_(user),
      frame_(frame_width(settings_.game_resolution), kFrameHeight),
      display_(settings_),
      clock_factory_(std::move(clock_factory)) {
  recount_save_files();
}

void HostRuntime::recount_save_files() { counters_.set_save_files(count_save_files(settings_.save_root)); }

void HostRuntime::set_error(std::string message) {
  // Logging comes first because the next line moves the message away.
  log_to_host(*log_ring_, log_callback_, log_user_, lcf::LogLevel::Error, message);
  last_error_ = std::move(message);
}

void HostRuntime::warn(std::string_view message) {
  log_to_host(*log_ring_, log_callback_, log_user_, lcf::LogLevel::Warning, message);
}

// Failures leave the new player local, so one from an earlier run stays in player_ until
// run_player() replaces it. After a game has ended running_ is false, and the same call builds a
// new one.
std::expected<void, std::string> HostRuntime::start() {
  if (started_ && running_) return {};
  auto fail = [this](std::string text) -> std::expected<void, std::string> {
    // set_error() gets a copy, so last_error() and the returned failure carry the same words.
    set_error(text);
    return std::unexpected(std::move(text));
  };
  std::error_code exists_error;
  // With an error_code a failed lookup does not throw; its status then reads as not existing and
  // takes the same failure path.
  if (!std::filesystem::exists(std::filesystem::symlink_status(settings_.game_root, exists_error))) {
    return fail(fmt::format("Game root does not exist: {}", settings_.game_root));
  }
  if (const std::error_code error = create_folder(settings_.save_root)) {
    return fail(fmt::format("Failed to create save directory {}: {}", settings_.save_root, error.message()));
  }
  // A cache folder that cannot be created is tolerated, whereas the save folder above stops the
  // start.
  if (settings_.cache_root) (void)create_folder(*settings_.cache_root);

  const std::vector<std::string> arguments = start_arguments();
  std::unique_ptr<player::Player> next =
      player::Player::from_args(arguments, clock_factory_ ? clock_factory_() : nullptr);
  // These options are written into the built player before its own start() runs. A language that
  // is blank after trimming leaves the launch value as it was.
  player::LaunchConfig& launch = next->launch();
  launch.disable_rtp = settings_.no_rtp;
  if (settings_.rtp_path) launch.rtp_path = *settings_.rtp_path;
  if (settings_.language) {
    const std::string_view language = lcf::trim_white_space(*settings_.language);
    if (!language.empty()) launch.language = std::string(language);
  }

  // 0 and 2 are kept and anything else becomes 1, unlike choice_index(), where unknown values
  // become 0.
  next->set_startup_logos(settings_.startup_logos == 0 ? 0 : settings_.startup_logos == 2 ? 2 : 1);
  apply_display_options(*next);
  audio_.set_output_rate(static_cast<std::uint32_t>(settings_.output_sample_rate));
  audio_.set_music_volume(settings_.music_volume);
  audio_.set_sound_volume(settings_.sound_volume);
  if (soundfont_path_) {
    if (auto loaded = load_soundfont(*soundfont_path_); !loaded) {
      warn(fmt::format("SoundFont unavailable at start (falling back to FM synth): {}", loaded.error()));
    }
  }
  // Set before next->start(), so the audio service and log sink are in place when the boot begins.
  // The sink shares ownership of the log ring.
  next->use_host_services(std::make_unique<HostAudioService>(audio_),
                          make_host_log_sink(log_ring_, log_callback_, log_user_));

  auto boot = next->start();
  if (!boot) return fail(fmt::format("Failed to boot Corvalen project: {}", boot.error().format_message()));
  // A boot can succeed without finding a game, so this case has its own failure text.
  if (!boot->game_found) {
    return fail(fmt::format("No valid RPG Maker 2000/2003 or Corvalen project found at {}", settings_.game_root));
  }
  // Has to run while the graphics still hold what the boot gave them; fonts_.apply() below works
  // on the same player.
  fonts_.remember_defaults(next->game().graphics);
  run_player(std::move(next));
  // Works on player_, so it must follow run_player(). A failure is only a warning because the game
  // is already running.
  if (auto applied = fonts_.apply(*player_); !applied) warn(applied.error());

  if (settings_.fake_resolution) player_->enable_fake_resolution();
  if (valid_screen_side(extras_.resolution_width) && valid_screen_side(extras_.resolution_height)) {
    player_->set_screen_size(static_cast<std::int32_t>(*extras_.resolution_width),
                             static_cast<std::int32_t>(*extras_.resolution_height));
  }
  // The setup above took real time; restarting the clock here keeps it out of the game's frame
  // time.
  player_->restart_frame_clock();
  counters_.restart(player_->game().system.save_count);
  recount_save_files();
  redraw_frame();
  return {};
}

void HostRuntime::run_player(std::unique_ptr<player::Player> player) {
  // Destroys the old player before the new one is stored; a plain move assignment would store
  // first and destroy afterwards.
  player_.reset();
  player_ = std::move(player);
  started_ = true;
  running_ = true;
  paused_ = false;
  // Time left over from an earlier game must not give the new one extra steps.
  accumulators_ = {};
  audio_.set_paused(false);
}

void HostRuntime::apply_display_options(player::Player& player) {
  player.set_fast_forward_speed(display_.fast_forward_speed());
  player.set_scaling_mode(choice_index(display_.scaling_mode()));
  player.set_fps_display(choice_index(display_.fps_display()));
  player.ui().set_fps_limit(display_.frame_limit());
}

double HostRuntime::fast_forward_factor() const {
  return player_ ? display_.fast_forward_factor(player_->game().user_config.input) : 1.0;
}

// Host modes 1 and 2 take precedence over the game's own clock speed, which otherwise counts only
// above 1: a speed of 3 gives 3.0 and 0.5 gives 1.0. Needs a player, which tick() checks first.
double HostRuntime::speed_factor() const {
  const std::int32_t mode = display_.fast_forward_mode();
  if (mode == 1 || mode == 2) return fast_forward_factor();
  const double speed = player_->game().clock.speed;
  return speed > 1.0 ? speed : 1.0;
}

std::int32_t HostRuntime::tick(double elapsed) {
  if (!started_) return -1;
  // Tested before paused_, because halt() leaves a game both ended and paused and the answer must
  // then be 0.
  if (!running_) return 0;
  if (paused_) return 1;
  if (!player_) {
    running_ = false;
    return 0;
  }
  const StepPlan plan = plan_steps(accumulators_, elapsed, speed_factor());
  // Stored even when no step is due, so that short ticks add up until one is.
  accumulators_ = plan.after;
  if (plan.steps == 0) return 1;
  advance_game_clock(plan.real_time);
  for (std::uint32_t step = 0; step < plan.steps; ++step) {
    // A step that ends the game drops the rest of the planned ones, but its last picture still
    // reaches the host.
    if (!run_step()) {
      running_ = false;
      present_frame();
      return 0;
    }
  }
  // One picture for the whole batch: with four planned steps the host sees the state after the
  // fourth.
  present_frame();
  return 1;
}

void HostRuntime::advance_game_clock(double real_time) {
  player_->advance_frame_clock(
      std::chrono::duration_cast<player::Player::Duration>(std::chrono::duration<double>(real_time)));
}

// Latched input is merged before the update so that this step sees it, and the screenshot button
// is read before release_pulses() touches the player's input.
bool HostRuntime::run_step() {
  if (step_hook_) step_hook_();
  const runtime::GameState& game = player_->game();
  latches_.merge_into(*player_, display_.fast_forward_mode());
  // Before and after the update, so a message that closes within the step
  // is still seen.
  std::optional<VisibleText> text_before = snapshot_visible_text();
  // The overlay is drawn by the update's own composition (set_fps_display).
  const bool goes_on = player_->update();
  const bool screenshot = game.input.is_triggered(runtime::InputButton::TAKE_SCREENSHOT);
  const std::int32_t save_count = game.system.save_count;
  std::optional<VisibleText> text_after = snapshot_visible_text();
  latches_.release_pulses(*player_);
  text_.record_visible_text(std::move(text_before), std::move(text_after));
  count_step(screenshot, save_count);
  return goes_on;
}

void HostRuntime::count_step(bool screenshot, std::int32_t save_count) {
  counters_.count_step();
  if (screenshot) counters_.count_screenshot();
  // The folder is listed again only when the save count calls for it, so ordinary steps do no
  // directory work.
  if (counters_.watch_save_count(save_count)) recount_save_files();
}

void HostRuntime::present_frame() {
  if (!player_) return;
  frame_.present(player_->game().graphics.frame);
  if (text_.text_layout_tracking()) refresh_text_layout();
}

void HostRuntime::refresh_text_layout() { text_.refresh_text_layout(started_ ? player_.get() : nullptr); }

void HostRuntime::set_text_layout_tracking(bool on) {
  text_.set_text_layout_tracking(on, started_ ? player_.get() : nullptr);
}

std::optional<VisibleText> HostRuntime::snapshot_visible_text() const {
  return player_ ? visible_text_of(player_->game()) : std::nullopt;
}

std::int32_t HostRuntime::apply_resolution(std::int32_t width, std::int32_t height) {
  const auto in_range = [](std::int32_t side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
  if (!in_range(width) || !in_range(height)) return -1;
  // Folds the size back into a mode: 416x240 gives 1, 560x240 gives 2, and 320x240 or 416x300
  // gives 0. The exact sides go into extras_, from which start() applies them again.
  settings_.game_resolution = height != kFrameHeight ? 0 : width == 416 ? 1 : width == 560 ? 2 : 0;
  extras_.resolution_width = static_cast<std::uint32_t>(width);
  extras_.resolution_height = static_cast<std::uint32_t>(height);
  if (!player_) {
    frame_.resize(width, height);
    return 0;
  }
  if (!player_->set_screen_size(width, height)) return -1;
  redraw_frame();
  return 0;
}

std::expected<void, std::string> HostRuntime::apply_fonts() {
  if (!player_) return {};
  // An error returns here, before the redraw, so the host keeps the frame it had.
  CORVALEN_RETURN_IF_ERROR(fonts_.apply(*player_));
  redraw_frame();
  return {};
}

// Needs a player, which start(), apply_resolution() and apply_fonts() each make sure of. Composing
// again shows a change without running a step.
void HostRuntime::redraw_frame() {
  player_->compose_frame();
  present_frame();
}

void HostRuntime::set_paused(bool value) {
  if (value == paused_) return;
  paused_ = value;
  audio_.set_paused(value);
  if (!player_) return;
  if (value) {
    player_->pause_music(true);
    return;
  }
  // A key let go during the pause may have been missed, so held input is dropped. Clock and
  // accumulators start over so that the paused time is not played back as a burst of steps.
  player_->release_input();
  player_->pause_music(false);
  player_->restart_frame_clock();
  accumulators_ = {};
}

// Both places need clearing: a press left in the latches would be merged into the player again by
// the next step.
void HostRuntime::clear_input() {
  latches_.clear();
  if (player_) player_->release_input();
}

// The player is kept, so status() can still report the scene and map of the ended game.
void HostRuntime::halt() {
  running_ = false;
  paused_ = true;
  audio_.set_paused(true);
  if (!player_) return;
  flush_recording();
  player_->request_quit();
  player_->stop_audio();
}

std::chrono::nanoseconds HostRuntime::wall_now() {
  if (player_) return player_->game().time_source().wall_now();
  if (clock_factory_) return clock_factory_()->wall_now();
  return runtime::SystemClock().wall_now();
}

void HostRuntime::flush_recording() {
  // A recording that cannot be written costs the game nothing.
  if (player_) (void)player_->write_input_recording();
}

RuntimeStatus HostRuntime::status() const {
  RuntimeStatus out{};
  out.width = frame_.width();
  out.height = frame_.height();
  out.running = running_ ? 1 : 0;
  out.paused = paused_ ? 1 : 0;
  const std::int32_t frame_limit = display_.frame_limit();
  // Without a positive limit this reads 60, and the game's own rate replaces it below once there
  // is a player.
  out.frame_rate = frame_limit > 0 ? frame_limit : 60;
  out.fast_forward_mode = display_.fast_forward_mode();
  out.steps = counters_.steps();
  out.frame_generation = frame_.generation();
  out.save_generation = counters_.save_generation();
  out.screenshot_generation = counters_.screenshot_generation();
  if (player_) {
    runtime::GameState& game = player_->game();
    // With no host mode chosen, a game running above normal speed by itself is reported as mode 1.
    if (out.fast_forward_mode <= 0) out.fast_forward_mode = game.clock.speed > 1.0f ? 1 : 0;
    const scenes::Scene* top = player_->scenes().top();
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
    auto guard = log_ring_->mutex.lock();
    // A poisoned mutex leaves both counts as out{} made them.
    if (!log_ring_->mutex.poisoned()) {
      out.warnings = log_ring_->warnings;
      out.errors = log_ring_->errors;
    }
  }
  return out;
}

}  // namespace corvalen::ios
