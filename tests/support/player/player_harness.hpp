// A player for tests and benchmarks: built from a command line on a fixed
// clock (a FakeClock advanced 1/60 s per update, starting from a set wall
// time) and a temporary "--config-path" folder, either with the small game
// built in code installed and a test scene pushed over the placeholder, or
// started on a game folder as the host starts it. Free of GoogleTest:
// benchmarks use it too.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player/player.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene.hpp"
#include "support/base/fake_clock.hpp"

namespace corvalen::test {

// 2026-01-01 00:00:00 UTC.
inline constexpr std::chrono::seconds kHarnessWallTime{1767225600};
inline constexpr std::chrono::nanoseconds kHarnessFrameStep{16'666'667};

class PlayerHarness {
 public:
  // `options`: the command line after the program name ("--config-path"
  // is added); `scene`: pushed after the game is installed (none: the
  // placeholder stays alone).
  explicit PlayerHarness(std::vector<std::string> options, std::unique_ptr<scenes::Scene> scene = nullptr);
  // Player::start on the game folder `folder`, which boots the game and
  // pushes its first scene; aborts when the start fails.
  PlayerHarness(std::vector<std::string> options, const std::string& folder);
  PlayerHarness(const PlayerHarness&) = delete;
  PlayerHarness& operator=(const PlayerHarness&) = delete;
  ~PlayerHarness();

  // One Player::update, then the clock moves on by one step.
  bool step();
  // Up to `frames` updates, stopping at the first false; the last result.
  bool step_frames(std::uint64_t frames);
  // Holds the button over `frames` updates, then releases it.
  bool hold(runtime::InputButton button, std::uint64_t frames);
  void set_button(runtime::InputButton button, bool down);

  // The frame as last presented.
  const gfx::Bitmap& frame() { return game().graphics.frame; }
  std::vector<std::uint8_t> scene_types() { return player_->scenes().scene_types(); }
  runtime::GameState& game() { return player_->game(); }
  player::Player& player() { return *player_; }
  FakeClock& clock() { return *clock_; }
  const std::string& config_folder() const { return config_folder_; }

 private:
  void make_player(std::vector<std::string> options);

  std::string config_folder_;
  FakeClock* clock_ = nullptr;
  std::unique_ptr<player::Player> player_;
};

}  // namespace corvalen::test
