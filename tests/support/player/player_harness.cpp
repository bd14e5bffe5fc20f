/*
 * Runs a player one frame at a time on a clock the test controls. Both constructors make a
 * temporary config folder and build the player through make_player; one then installs the small
 * game, the other starts the player on a game folder. The player owns the clock and clock_ only
 * points at it, so clock_ is valid only while player_ lives.
 */
#include "support/player/player_harness.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::test {

namespace {

std::string make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-player-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fputs("player harness: no temporary folder\n", stderr);
    std::abort();
  }
  return pattern;
}

}  // namespace

PlayerHarness::PlayerHarness(std::vector<std::string> options, std::unique_ptr<scenes::Scene> scene)
    : config_folder_(make_temp_folder()) {
  make_player(std::move(options));
  if (auto installed = install_state_game(game()); !installed) {
    std::fprintf(stderr, "player harness: %s\n", installed.error().format_message().c_str());
    std::abort();
  }
  if (scene) player_->scenes().push(game(), std::move(scene));
}

PlayerHarness::PlayerHarness(std::vector<std::string> options, const std::string& folder)
    : config_folder_(make_temp_folder()) {
  make_player(std::move(options));
  if (auto started = player_->start(folder); !started) {
    std::fprintf(stderr, "player harness: %s\n", started.error().format_message().c_str());
    std::abort();
  }
}

void PlayerHarness::make_player(std::vector<std::string> options) {
  std::vector<std::string> args = {"corvalen-player", "--config-path", config_folder_};
  args.insert(args.end(), options.begin(), options.end());
  auto clock = std::make_unique<FakeClock>();
  clock->wall = kHarnessWallTime;
  // Saved before the move below leaves clock empty.
  clock_ = clock.get();
  player_ = player::Player::from_args(args, std::move(clock));
}

PlayerHarness::~PlayerHarness() {
  // The player is destroyed first, so it is gone before the config folder it was given is deleted.
  player_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(config_folder_, ignored);
}

bool PlayerHarness::step() {
  const bool running = player_->update();
  // Time moves after the update, so the first step sees the starting wall time. Sixty steps add
  // 1,000,000,020 ns.
  clock_->advance(kHarnessFrameStep);
  return running;
}

bool PlayerHarness::step_frames(std::uint64_t frames) {
  // Zero frames returns true without an update.
  bool running = true;
  for (std::uint64_t frame = 0; frame < frames && running; ++frame) running = step();
  return running;
}

bool PlayerHarness::hold(runtime::InputButton button, std::uint64_t frames) {
  set_button(button, true);
  const bool running = step_frames(frames);
  // The button is released even when the run stopped early.
  set_button(button, false);
  return running;
}

void PlayerHarness::set_button(runtime::InputButton button, bool down) { game().input.set_button_key(button, down); }

}  // namespace corvalen::test
