/*
 * Runs a game update by update on top of a Ui. The constructor takes the screen size from the Ui,
 * copies the launch settings into the game state and puts a placeholder scene at the bottom of the
 * stack. update() reads events and input, then advances a transition, a wait or the scenes, and
 * presents the picture. It returns true while something is left to run; otherwise it ends through
 * stop(), which writes the input recording. quit_ and return_to_title_pending_ carry decisions on
 * to a later step or the next update.
 */
#include "player/player.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "audio/service/audio_service.hpp"
#include "lcf/environment.hpp"
#include "player/cli/command_line.hpp"
#include "player/config_location.hpp"
#include "player/headless_ui.hpp"
#include "player/host_file.hpp"
#include "player/placeholder_scene.hpp"
#include "player/screenshot.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/input/input_replay.hpp"
#include "runtime/input/key_mapping.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::player {

namespace {

using runtime::InputButton;
using namespace std::chrono_literals;

// The date in the recording's header: recordings are the same for the same
// input, whenever they were made.
constexpr std::string_view kRecordingDate = "1970-01-01 00:00:00";
constexpr std::int32_t kFullShare = 100;
constexpr std::int32_t kDefaultTickRate = 60;
constexpr std::int32_t kResetFadeMs = 800;

// Rounded half away from zero into an i32, saturating; not-a-number is 0.
std::int32_t round_saturating(double value) {
  // Not-a-number fails both comparisons below and would reach the cast, whose result is then
  // undefined.
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // The limits are compared as doubles before the cast, since casting a value outside the i32
  // range is undefined. Both limits are exact in a double.
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rounded);
}

// The frame a u64 index is for the input, which counts in i32.
std::int32_t input_frame(std::uint64_t index) {
  // Clamped, because a plain cast would turn 2147483648 into a negative frame.
  return index > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(index);
}

Player::Duration add_saturating(Player::Duration total, Player::Duration more) {
  // Written as a subtraction so that the check itself cannot overflow. This needs `more` to be
  // zero or above, which measure_frame ensures.
  if (total.count() > std::numeric_limits<Player::Duration::rep>::max() - more.count()) {
    return Player::Duration::max();
  }
  return total + more;
}

audio::AudioSettings audio_settings(const runtime::AudioConfig& audio) {
  return {.soundfont = audio.soundfont.value,
          .music_volume = audio.music_volume.value,
          .sound_volume = audio.sound_volume.value,
          .fluidsynth = audio.fluidsynth.value,
          .wildmidi = audio.wild_midi.value,
          .native_midi = audio.native_midi.value};
}

bool is_reset_exempt(runtime::SceneType type) {
  using runtime::SceneType;
  // In these scenes holding the reset button does not count down; update_reset_countdown puts the
  // countdown back to its start instead.
  return type == SceneType::Placeholder || type == SceneType::Title || type == SceneType::Logo ||
         type == SceneType::GameBrowser;
}

// Restarts the player on the game the browser picked: a folder below the
// browser's root (the game folder it was started on). With "--save-path"
// the game saves in the sub-folder of that path named by the same folder,
// so that games picked from one browser never overwrite each other's
// saves; a game started directly keeps the save path as given.
PlayerResult<BootInfo> start_picked_game(Player& player, const std::string& picked) {
  vfs::GameFileSystem& files = player.game().file_system;
  // The browser's own folder is the base of the new path, so without an open game folder there is
  // nothing to join to.
  if (!files.game_view) return std::unexpected(PlayerError::platform("No game folder to start a picked game from"));
  LaunchConfig& launch = player.launch();
  if (launch.save_path) {
    std::string saves = vfs::join_path(*launch.save_path, picked);
    (void)files.root_view.create_directory_all(saves, false);
    // Stored in the launch settings before start() runs. A save path "saves" and a picked folder
    // "GameA" give "saves/GameA".
    launch.save_path = std::move(saves);
  }
  return player.start(vfs::join_path(files.game_view->full_path(), picked));
}

}  // namespace

std::unique_ptr<Player> Player::from_args(std::span<const std::string> args, std::unique_ptr<runtime::Clock> clock) {
  LaunchConfig launch = parse_command_line(args);
  // The Ui must be made before the next line moves `launch` away.
  std::unique_ptr<Ui> ui = make_headless_ui(launch);
  return std::make_unique<Player>(args, std::move(launch), std::move(ui), std::move(clock));
}

// Builds a player that can be updated at once, with only the placeholder scene on its stack. `ui`
// must not be null, as its size is read here. The arguments are copied because load_user_config
// parses their display options a second time.
Player::Player(std::span<const std::string> args, LaunchConfig launch, std::unique_ptr<Ui> ui,
               std::unique_ptr<runtime::Clock> clock)
    : launch_(std::move(launch)),
      game_(std::make_unique<runtime::GameState>(std::move(clock))),
      args_(args.begin(), args.end()),
      ui_(std::move(ui)) {
  runtime::GameState& game = *game_;
  game.screen_width = ui_->width();
  game.screen_height = ui_->height();
  // A new state's frame is already black at its size.
  const auto width = static_cast<std::uint32_t>(game.screen_width);
  const auto height = static_cast<std::uint32_t>(game.screen_height);
  if (game.graphics.width != width || game.graphics.height != height) game.graphics.resize(width, height);
  game.user_config = launch_.user;
  game.game_config = launch_.game;
  game.battle_test = launch_.battle_test;
  game.test_play = launch_.test_play;
  game.reset_countdown = runtime::ResetCountdown::start(game.test_play, game.screen_width, game.screen_height);
  // Comes before the replay and the recording are set up, since start_input replaces the whole
  // input state and would discard them.
  start_input();
  seed_random();
  game.audio = std::make_unique<audio::SimulatedAudio>(audio_settings(launch_.user.audio));
  if (launch_.replay_input) {
    // A replay file that cannot be read leaves the input without a replay, and the player still
    // starts.
    if (auto bytes = read_capped_file(*launch_.replay_input)) {
      game.input.replay = runtime::InputReplay::parse(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
  }
  if (launch_.record_input) {
    game.input.start_recording(version_text(), kRecordingDate);
    game.input.record_event('C', launch_.command_line);
  }
  last_auto_screenshot_ = game.time_source().monotonic_now();
  // The lowest scene, which PopTo returns to on quitting; update() takes it on top as the sign
  // that nothing is left to run.
  scenes_.push(game, std::make_unique<PlaceholderScene>());
  // Without a readable config.ini the launch settings copied above stay in force.
  if (auto user = load_user_config(launch_, args_, lcf::process_environment())) game.user_config = std::move(*user);
}

Player::~Player() = default;

void Player::start_input() {
  runtime::InputState& input = game_->input;
  input = runtime::InputState();
  input.config = launch_.user.input;
  input.config.gamepad_swap_analog.enabled = true;
  input.config.gamepad_swap_dpad.enabled = true;
  input.config.gamepad_swap_abxy.enabled = true;
  input.direction_buttons = runtime::default_direction_buttons();
}

void Player::seed_random() {
  if (launch_.seed) {
    // A negative seed wraps: -1 becomes 4294967295.
    game_->rng.seed(static_cast<std::uint32_t>(*launch_.seed));
    return;
  }
  const auto wall = std::chrono::duration_cast<std::chrono::seconds>(game_->time_source().wall_now()).count();
  // A wall time below zero seeds with 1; otherwise the low 31 bits are used, so 2147483649 also
  // gives 1.
  game_->rng.seed(wall < 0 ? 1u : static_cast<std::uint32_t>(wall & 0x7FFFFFFF));
}

// Runs one update and tells whether the caller should go on. The steps depend on their order:
// input is read before the hotkeys and the speed, and these come before the scenes.
bool Player::update() {
  runtime::GameState& game = *game_;
  frame_start_ = game.time_source().monotonic_now();
  if (!ui_->process_events(game.input) || ui_->should_quit()) quit_ = true;
  if (quit_) {
    // Takes down the scenes above the placeholder before the recording is written. Nothing is
    // presented in this update.
    scenes_.apply(game, runtime::scene_actions::PopTo{runtime::SceneType::Placeholder});
    measure_frame();
    return stop();
  }
  // The request was set by the countdown in an earlier update. Taking and clearing it in one step
  // makes it act once.
  const bool returned_to_title = std::exchange(return_to_title_pending_, false);
  if (returned_to_title) {
    game.audio->fade_out_bgm(kResetFadeMs);
    game.audio->stop_all_se();
    scenes_.apply(game, runtime::scene_actions::ReturnToTitle{});
  }
  const std::uint64_t frame_index = game.frame_count;
  const std::uint64_t next = frame_index == std::numeric_limits<std::uint64_t>::max() ? frame_index : frame_index + 1;
  game.audio->update();
  game.input.update(input_frame(next), game.time_source());
  run_hotkeys();
  update_speed_factor();
  update_reset_countdown();

  // Noted before the transition advances, so the update in which it ends still counts as held and
  // the scene first runs in the next one.
  const bool transition_running = game.graphics.transition.running();
  // The wait is read before tick_wait lowers it: a wait of 1 holds this update, drops to 0 and
  // lets the next one through. A return to the title also holds, so the scenes are not updated
  // until the next call.
  const bool held = transition_running || returned_to_title || (scenes_.top() && scenes_.top()->wait_frames() > 0);
  if (transition_running) {
    game.graphics.transition.advance();
  } else if (scenes_.top()) {
    // Waits count down only while no transition runs, so the two follow each other rather than
    // overlap.
    scenes_.top()->tick_wait();
  }
  if (held) {
    // The count advances only if it is still the one read above; a value set in the meantime is
    // kept.
    if (game.frame_count == frame_index) game.frame_count = next;
  } else {
    game.input.apply_pointer(game.power_mode_mouse);
    StackUpdateResult result = scenes_.update(game);
    if (result.selected_game) {
      // The picked game starts on this player; when it cannot, the player
      // stops rather than show a half-started game.
      scenes_.apply(game, runtime::scene_actions::PopTo{runtime::SceneType::Placeholder});
      if (!start_picked_game(*this, *result.selected_game)) quit_ = true;
    } else if (result.quit) {
      exit_code_ = result.exit_code;
      quit_ = true;
    }
    if (game.frame_count == frame_index) {
      game.frame_count = next;
      // Added as unsigned, because a signed overflow is undefined. Unlike game.frame_count, this
      // count stands still in held updates.
      game.system.frame_count =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(game.system.frame_count) + 1u);
    }
  }
  update_overlays();
  // Draws only a share of the updates. With a share of 40 the sum runs 40, 80, 120, 60, 100, so
  // the third and fifth update draw and 20 carries over from the third.
  render_accumulator_ += render_share_;
  if (render_accumulator_ >= kFullShare) {
    render_accumulator_ -= kFullShare;
    compose_frame();
  }
  // Presented even when nothing was composed, showing the last picture again, so a Ui that counts
  // frames counts this update too.
  ui_->present(game.graphics.frame);
  take_automatic_screenshot();
  measure_frame();

  if (quit_) return stop();
  // A transition still running keeps the player going even when only the placeholder is left under
  // it.
  if (game.graphics.transition.running()) return true;
  if (scenes_.top() && scenes_.top()->scene_type() != runtime::SceneType::Placeholder) return true;
  return stop();
}

void Player::run_hotkeys() {
  const runtime::InputState& input = game_->input;
  if (input.is_triggered(InputButton::TOGGLE_FPS)) ui_->toggle_fps_display();
  if (input.is_triggered(InputButton::TOGGLE_ZOOM)) ui_->toggle_zoom();
  // Without a screenshot path the key does nothing. The picture is the last one composed, as the
  // hotkeys run before this update draws.
  if (input.is_triggered(InputButton::TAKE_SCREENSHOT) && launch_.screenshot_path) {
    // A failed hotkey screenshot costs the player nothing.
    (void)ui_->take_screenshot(game_->graphics.frame, *launch_.screenshot_path);
  }
  if (input.is_triggered(InputButton::TOGGLE_FULLSCREEN)) ui_->toggle_fullscreen();
}

void Player::update_speed_factor() {
  const runtime::InputState& input = game_->input;
  const runtime::InputConfig& config = game_->user_config.input;
  double speed = 1.0;
  if (input.held[runtime::InputState::index(InputButton::FAST_FORWARD_A)] > 0) speed = config.speed_modifier_a.value;
  // Checked second, so the second button's speed wins when both are held.
  if (input.held[runtime::InputState::index(InputButton::FAST_FORWARD_B)] > 0) speed = config.speed_modifier_b.value;
  game_->clock.speed = static_cast<float>(speed < 0.0 ? 0.0 : speed);
}

// Counts down while the reset button is held and asks for the title when the time is up. Letting
// go, or coming to an exempt scene, puts the full time back.
void Player::update_reset_countdown() {
  runtime::GameState& game = *game_;
  runtime::ResetCountdown& countdown = game.reset_countdown;
  const scenes::Scene* top = scenes_.top();
  const bool runs = top && !is_reset_exempt(top->scene_type()) &&
                    game.input.held[runtime::InputState::index(InputButton::RESET)] > 0;
  if (!runs) {
    countdown.time_left = game.test_play ? runtime::ResetCountdown::kStartTestPlay : runtime::ResetCountdown::kStart;
    countdown.shown = false;
    return;
  }
  if (countdown.time_left > 0.0) {
    const std::int32_t rate = game.clock.frame_rate;
    // time_left is in sixtieths of a second: at 60 updates per second one is taken, at 30 two, so
    // the hold lasts equally long. A rate below 2 counts as 1, which also avoids a division by
    // zero.
    countdown.time_left -= 60.0 / (rate < 2 ? 1.0 : static_cast<double>(rate));
    // Reached only while time was left, so holding the button on does not ask again.
    if (countdown.time_left <= 0.0) return_to_title_pending_ = true;
  }
  // The notice is kept for whoever wants to show it; nothing draws it.
  const std::int32_t left = round_saturating(std::trunc(countdown.time_left + 60.0 - 1.0));
  // The 59 added above rounds up to whole seconds: 241 becomes 300 and shows 5, while 240 becomes
  // 299 and shows 4.
  countdown.text = fmt::format("Restarting in {} sec ...", left / 60);
  countdown.shown = true;
}

void Player::set_fps_display(std::uint8_t mode) {
  ui_->set_fps_mode(mode);
  game_->user_config.video.fps.set(mode);
  // A mode other than 0 shows the overlay even where the Ui alone would not, as HeadlessUi does
  // not for mode 1 outside fullscreen. Mode 0 leaves the choice to the Ui again.
  fps_display_forced_ = mode != 0;
  game_->graphics.fps_overlay.visible = fps_overlay_shown();
}

bool Player::fps_overlay_shown() const { return fps_display_forced_ || ui_->show_fps(); }

void Player::update_overlays() {
  runtime::GameState& game = *game_;
  game.graphics.notifications.update(static_cast<double>(game.clock.frame_rate));
  gfx::FpsOverlay& overlay = game.graphics.fps_overlay;
  overlay.visible = fps_overlay_shown();
  // Negative values become 0 first; cast directly, they would turn into huge unsigned numbers.
  const auto fps = static_cast<std::uint32_t>(std::max(0, round_saturating(game.clock.smoothed_fps)));
  const auto tps = static_cast<std::uint32_t>(std::max(0, game.clock.frame_rate));
  // The text is rebuilt only when a number changed. At 60 updates per second it reads "FPS: 58",
  // at 120 "FPS: 58 | TPS: 120".
  if (fps != overlay.fps || tps != overlay.tps) {
    overlay.fps = fps;
    overlay.tps = tps;
    overlay.text = tps == static_cast<std::uint32_t>(kDefaultTickRate) ? fmt::format("FPS: {}", fps)
                                                                        : fmt::format("FPS: {} | TPS: {}", fps, tps);
    overlay.text_dirty = true;
  }
  const auto speed = static_cast<std::uint32_t>(std::max(0, round_saturating(game.clock.speed)));
  if (speed != overlay.speed) {
    overlay.speed = speed;
    overlay.speed_dirty = true;
  }
}

void Player::compose_frame() {
  scenes_.draw(*game_);
  game_->graphics.render_frame();
}

void Player::take_automatic_screenshot() {
  runtime::GameState& game = *game_;
  const runtime::PlayerConfig& config = game.user_config.player;
  if (!config.automatic_screenshots.value || !game.file_system.game_view) return;
  const Duration now = game.time_source().monotonic_now();
  // An interval of zero or less counts as one second, so that not every update writes a file.
  const auto interval = std::chrono::seconds(std::max(config.automatic_screenshots_interval.value, 1));
  // The first test keeps a clock reading before the last one from giving a negative span.
  if (now < last_auto_screenshot_ || now - last_auto_screenshot_ < interval) return;
  last_auto_screenshot_ = now;
  if (!launch_.screenshot_path) return;
  // The screenshot path names a file; automatic ones go beside it.
  const auto folder = vfs::split_parent(*launch_.screenshot_path).parent;
  const auto path = vfs::join_path(folder, fmt::format("auto_{}.png", game.frame_count));
  (void)write_screenshot(game.graphics.frame, path);
}

void Player::measure_frame() {
  if (!frame_start_) return;
  // Takes the start time away, so a second call in the same update measures nothing.
  const Duration start = *std::exchange(frame_start_, std::nullopt);
  const Duration now = game_->time_source().monotonic_now();
  // A clock that went back gives zero, which keeps the total from shrinking.
  const Duration time = now < start ? Duration{0} : now - start;
  if (timed_frames_ < std::numeric_limits<std::uint64_t>::max()) ++timed_frames_;
  last_frame_time_ = time;
  total_frame_time_ = add_saturating(total_frame_time_, time);
  if (time > longest_frame_time_) longest_frame_time_ = time;
}

vfs::VfsResult<void> Player::write_input_recording() const {
  const runtime::InputState& input = game_->input;
  // Having nothing to record counts as success, so stop() logs no warning for it.
  if (!launch_.record_input || !input.recording()) return {};
  const std::string& text = input.recording_text();
  return write_host_file(*launch_.record_input,
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Returns false so that update() can end with it directly. A recording that cannot be written is
// logged and does not change the exit code.
bool Player::stop() {
  if (const auto written = write_input_recording(); !written) {
    game_->log.log(lcf::LogLevel::Warning,
                   fmt::format("failed to write the input recording: {}", written.error().format_message()));
  }
  return false;
}

}  // namespace corvalen::player
