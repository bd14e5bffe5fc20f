// Everything one runtime owns: its settings, the player once started, the
// host frame the host reads, the latched input, the log and the counters
// the host watches. All of it is used under the runtime mutex of its handle.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/context/text_layout_registry.hpp"
#include "ios/audio/shared_audio.hpp"
#include "ios/host/fonts.hpp"
#include "ios/host/host_latches.hpp"
#include "ios/host/log_ring.hpp"
#include "ios/host/runtime_records.hpp"
#include "ios/host/step_clock.hpp"
#include "ios/host/text_layout.hpp"
#include "player/player.hpp"
#include "runtime/input/clock.hpp"

namespace corvalen::ios {

struct DiagnosticSnapshot;

struct HostFrame {
  std::int32_t width = 320;
  std::int32_t height = 240;
  std::vector<std::uint8_t> rgba;
  std::uint64_t hash = 0;
  std::uint64_t generation = 0;
};

class HostRuntime {
 public:
  // Where a started player reads time; none: the system's clocks.
  using ClockFactory = std::function<std::unique_ptr<runtime::Clock>()>;

  HostRuntime(RuntimeSettings settings, SharedAudio audio, HostLogCallback callback, void* user,
              ClockFactory clock_factory = {});

  // Builds and boots the player; a failure text is also reported as an
  // error. Starting while running changes nothing.
  std::expected<void, std::string> start();
  // 1 running or paused, 0 ended, -1 never started.
  std::int32_t tick(double elapsed);
  void set_paused(bool paused);
  void clear_input();
  // Ends the game for good: recording written, audio stopped, running off.
  void halt();
  // A started game's input recording into its file; a failure is ignored.
  void flush_recording();
  // The speed factor of the host's fast-forward mode: "SpeedModifierA" for
  // mode 1, "SpeedModifierB" for mode 2 (below 3 counting as 2), else 1.0.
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

  // Stores the message as the last error and logs it as an Error record.
  void set_error(std::string message);
  void warn(std::string_view message);

  // The argument list the player's command line is built from.
  std::vector<std::string> start_arguments() const;

  RuntimeStatus status() const;
  // The game's input while started, else null.
  runtime::InputState* game_input();

  RuntimeSettings settings;
  RuntimeLaunchExtras extras;
  SharedAudio audio;
  HostLogCallback log_callback = nullptr;
  void* log_user = nullptr;
  std::shared_ptr<LogRing> log_ring = std::make_shared<LogRing>();
  std::string last_error;
  HostFrame frame;
  HostLatches latches;
  std::unique_ptr<player::Player> player;
  // The host's custom font, fill-in fonts and text scale.
  HostFonts fonts;

  std::int32_t frame_limit = 0;
  std::int32_t fast_forward_mode = 0;
  std::int32_t fast_forward_speed = 3;
  std::int32_t scaling_mode = 0;

  StepAccumulators accumulators;
  std::uint64_t steps = 0;
  std::uint64_t save_generation = 0;
  std::uint64_t screenshot_generation = 0;
  std::int32_t last_save_count = 0;

  // The save files of the save root (count_save_files): counted when the
  // runtime is made, at the start and after every save and load the engine
  // makes, so that reports read the folder's state without listing it.
  std::uint64_t save_files = 0;
  void recount_save_files();

  bool started = false;
  bool running = false;
  bool paused = false;

  // The text on screen for the host (text_layout.hpp). Refreshing puts the
  // top scene's published blocks into the registry: none before start or
  // on an erased screen. Tracking on refreshes it after every presented
  // frame; off empties it.
  void refresh_text_layout();
  void set_text_layout_tracking(bool on);
  // The message pending in the game; none without a started game.
  std::optional<VisibleText> snapshot_visible_text() const;
  // Stores `after`, else `before`, when it differs from the stored pair,
  // and counts the change.
  void record_visible_text(std::optional<VisibleText> before, std::optional<VisibleText> after);
  bool text_layout_tracking = false;
  gfx::TextLayoutRegistry text_layout;
  std::string visible_text_source;
  std::string visible_text;
  std::uint64_t visible_text_serial = 0;

  // The summary host reports are built from (diagnostics.hpp).
  DiagnosticSnapshot diagnostic_snapshot() const;

  // Wall-clock time since 1970 as the game reads it: the player's clock
  // once built, else one from the clock factory (the system's without one).
  std::chrono::nanoseconds wall_now();

  // Called before every fixed step; lets tests fail inside one.
  std::function<void()> step_hook;

 private:
  double speed_factor() const;
  // One fixed step; false once the game has ended.
  bool run_step();
  // The top scene drawn and composed again, and presented.
  void redraw_frame();

  ClockFactory clock_factory_;
};

}  // namespace corvalen::ios
