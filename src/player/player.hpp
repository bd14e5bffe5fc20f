// The object that runs one game for the host: built from an argument list,
// it owns the launch configuration, the game state, the scene stack, the
// platform Ui and the frame timing, and advances one game frame per
// update. The player reads time only through the game state's Clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/cli/launch_config.hpp"
#include "player/scene_stack.hpp"
#include "player/ui.hpp"
#include "runtime/input/clock.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::player {

class Player {
 public:
  using Duration = std::chrono::nanoseconds;

  // A headless player for the command line (program name first). `clock`:
  // where time is read; none: the system's clocks.
  static std::unique_ptr<Player> from_args(std::span<const std::string> args,
                                           std::unique_ptr<runtime::Clock> clock = nullptr);
  Player(std::span<const std::string> args, LaunchConfig launch, std::unique_ptr<Ui> ui,
         std::unique_ptr<runtime::Clock> clock = nullptr);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // One game frame; false once the player has stopped.
  bool update();

  const LaunchConfig& launch() const { return launch_; }
  runtime::GameState& game() { return *game_; }
  SceneStack& scenes() { return scenes_; }
  Ui& ui() { return *ui_; }
  std::int32_t exit_code() const { return exit_code_; }
  std::uint64_t timed_frames() const { return timed_frames_; }
  Duration total_frame_time() const { return total_frame_time_; }
  Duration last_frame_time() const { return last_frame_time_; }
  Duration longest_frame_time() const { return longest_frame_time_; }

 private:
  void seed_random();
  void start_input();
  void run_hotkeys();
  void update_speed_factor();
  void update_reset_countdown();
  void update_overlays();
  void compose_frame();
  void take_automatic_screenshot();
  void measure_frame();
  // The recording written whole before the player reports that it stopped.
  bool stop();

  LaunchConfig launch_;
  std::unique_ptr<runtime::GameState> game_;
  SceneStack scenes_;
  std::vector<std::string> args_;
  std::string window_title_ = "Corvalen";
  Duration total_frame_time_{0};
  Duration last_frame_time_{0};
  Duration longest_frame_time_{0};
  std::optional<Duration> frame_start_;
  std::uint64_t timed_frames_ = 0;
  Duration last_auto_screenshot_{0};
  std::unique_ptr<Ui> ui_;
  std::int32_t exit_code_ = 0;
  std::int32_t render_share_ = 100;
  std::int32_t render_accumulator_ = 0;
  bool quit_ = false;
  bool return_to_title_pending_ = false;
};

}  // namespace corvalen::player
