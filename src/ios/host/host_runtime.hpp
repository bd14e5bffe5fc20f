// Everything one runtime owns: its settings, the player once started, the
// host frame the host reads, the latched input, the log and the counts the
// host watches, each behind its own small interface. All of it is used
// under the runtime mutex of its handle.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ios/audio/shared_audio.hpp"
#include "ios/host/display_options.hpp"
#include "ios/host/fonts.hpp"
#include "ios/host/host_counters.hpp"
#include "ios/host/host_frame.hpp"
#include "ios/host/host_latches.hpp"
#include "ios/host/log_ring.hpp"
#include "ios/host/runtime_records.hpp"
#include "ios/host/step_clock.hpp"
#include "ios/host/text_layout.hpp"
#include "player/player.hpp"
#include "runtime/input/clock.hpp"

namespace corvalen::ios {

struct DiagnosticSnapshot;

class HostRuntime {
 public:
  // Where a started player reads time; none: the system's clocks.
  using ClockFactory = std::function<std::unique_ptr<runtime::Clock>()>;

  HostRuntime(RuntimeSettings settings, SharedAudio audio, HostLogCallback callback, void* user,
              ClockFactory clock_factory = {});

  // Builds and boots the player; a failure text is also reported as an
  // error. Starting while running changes nothing.
  std::expected<void, std::string> start();
  // `player`, booted with its first scene, becomes the running game:
  // started, running and not paused. The start ends this way with the
  // player it built; tests and benchmarks hand in players of their own.
  void run_player(std::unique_ptr<player::Player> player);
  // 1 running or paused, 0 ended, -1 never started.
  std::int32_t tick(double elapsed);
  void set_paused(bool paused);
  void clear_input();
  // Ends the game for good: recording written, audio stopped, running off.
  void halt();
  // A started game's input recording into its file; a failure is ignored.
  void flush_recording();
  // The speed factor of the host's fast-forward mode (DisplayOptions);
  // 1.0 without a player.
  double fast_forward_factor() const;
  // The game's frame bitmap into the host frame, with hash and generation.
  void present_frame();
  // The host's screen size (each side 16..4096): kept for the next start
  // and, while started, applied and presented at once. 0, or -1 when
  // refused.
  std::int32_t apply_resolution(std::int32_t width, std::int32_t height);
  // Rebuilds the game's fonts from the host's choices and presents the
  // frame drawn with them; without a player nothing happens.
  std::expected<void, std::string> apply_fonts();
  // The save files of the save root counted again (HostCounters): done
  // when the runtime is made, at the start and after every save and load
  // the engine makes, so that reports read the folder's state without
  // listing it.
  void recount_save_files();

  // Checks the SoundFont at `path` (trimmed) against both SoundFont
  // back-ends and writes it into the mixer's settings for the next MIDI
  // music: true when configured, false for an empty path (none
  // configured), or the failure text (none configured either).
  std::expected<bool, std::string> load_soundfont(std::string_view path);
  // The SoundFont the host set, loaded again by every start.
  const std::optional<std::string>& soundfont_path() const { return soundfont_path_; }
  void set_soundfont_path(std::optional<std::string> path) { soundfont_path_ = std::move(path); }

  // Stores the message as the last error and logs it as an Error record.
  void set_error(std::string message);
  void warn(std::string_view message);
  const std::string& last_error() const { return last_error_; }

  // The argument list the player's command line is built from.
  std::vector<std::string> start_arguments() const;

  RuntimeStatus status() const;
  // The summary host reports are built from (diagnostics.hpp).
  DiagnosticSnapshot diagnostic_snapshot() const;

  // The text on screen for the host (text_layout.hpp). Refreshing puts the
  // top scene's published blocks into the registry: none before start or
  // on an erased screen. Tracking on refreshes it after every presented
  // frame; off empties it.
  void refresh_text_layout();
  void set_text_layout_tracking(bool on);
  // The message pending in the game; none without a started game.
  std::optional<VisibleText> snapshot_visible_text() const;

  // Wall-clock time since 1970 as the game reads it: the player's clock
  // once built, else one from the clock factory (the system's without one).
  std::chrono::nanoseconds wall_now();

  // Called before every fixed step; lets tests fail inside one.
  void set_step_hook(std::function<void()> hook) { step_hook_ = std::move(hook); }

  bool started() const { return started_; }
  bool running() const { return running_; }
  bool paused() const { return paused_; }
  // The running game; null before the start.
  player::Player* player() const { return player_.get(); }

  // The create record as converted, and what commands and launch extras
  // changed in it since: what the next start reads.
  const RuntimeSettings& settings() const { return settings_; }
  RuntimeSettings& settings() { return settings_; }
  const RuntimeLaunchExtras& extras() const { return extras_; }
  void set_extras(RuntimeLaunchExtras extras) { extras_ = std::move(extras); }
  const DisplayOptions& display() const { return display_; }
  DisplayOptions& display() { return display_; }
  const HostCounters& counters() const { return counters_; }
  HostCounters& counters() { return counters_; }
  const VisibleTextTracker& text() const { return text_; }
  VisibleTextTracker& text() { return text_; }
  // The step clock's time not yet run, as the last tick left it.
  const StepAccumulators& step_accumulators() const { return accumulators_; }
  const HostFrame& frame() const { return frame_; }
  HostFrame& frame() { return frame_; }
  HostLatches& latches() { return latches_; }
  // The host's custom font, fill-in fonts and text scale.
  HostFonts& fonts() { return fonts_; }
  SharedAudio& audio() { return audio_; }
  const SharedAudio& audio() const { return audio_; }
  LogRing& log_ring() const { return *log_ring_; }

 private:
  double speed_factor() const;
  // One fixed step, as its parts; false once the game has ended.
  bool run_step();
  // The host's time as the game's: the frame clock told how much passed.
  void advance_game_clock(double real_time);
  // The host's display choices handed to a new player.
  void apply_display_options(player::Player& player);
  // The game's frame composed again and presented.
  void redraw_frame();
  // The counts a finished step changes: its own, a screenshot the game
  // took and a save it made.
  void count_step(bool screenshot, std::int32_t save_count);

  RuntimeSettings settings_;
  RuntimeLaunchExtras extras_;
  SharedAudio audio_;
  HostLogCallback log_callback_ = nullptr;
  void* log_user_ = nullptr;
  std::shared_ptr<LogRing> log_ring_ = std::make_shared<LogRing>();
  std::string last_error_;
  std::optional<std::string> soundfont_path_;
  HostFrame frame_;
  HostLatches latches_;
  std::unique_ptr<player::Player> player_;
  HostFonts fonts_;
  DisplayOptions display_;
  StepAccumulators accumulators_;
  HostCounters counters_;
  VisibleTextTracker text_;
  bool started_ = false;
  bool running_ = false;
  bool paused_ = false;
  std::function<void()> step_hook_;
  ClockFactory clock_factory_;
};

}  // namespace corvalen::ios
