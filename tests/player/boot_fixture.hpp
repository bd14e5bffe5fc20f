// Game folders for the boot and start tests: a committed test game copied
// into a temporary folder, changed file by file, and a player started on
// it with a command line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "player/player.hpp"
#include "support/base/fake_clock.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::test {

class BootFixture : public ::testing::Test {
 public:
  // tests/data/games/`name` as the folder "game".
  void copy_game(std::string_view name) {
    std::filesystem::copy(test_data_dir() / "games" / std::string(name), dir / "game",
                          std::filesystem::copy_options::recursive);
  }
  std::string game_path() const { return dir / "game"; }
  void write(std::string_view relative, std::string_view content) const {
    dir.write("game/" + std::string(relative), content);
  }
  void write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void remove(std::string_view relative) const { std::filesystem::remove(dir / ("game/" + std::string(relative))); }
  void rename(std::string_view from, std::string_view to) const {
    std::filesystem::rename(dir / ("game/" + std::string(from)), dir / ("game/" + std::string(to)));
  }
  // The text of a file of the game with `from` replaced by `to` once.
  void edit(std::string_view relative, std::string_view from, std::string_view to) const {
    std::string text = dir.read("game/" + std::string(relative));
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write(relative, text);
  }

  // A player built from `options` (after the program name) on a fixed
  // clock, with a configuration folder of its own.
  player::Player& make_player(std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"corvalen-player", "--config-path", dir / "config"};
    args.insert(args.end(), options.begin(), options.end());
    player_ = player::Player::from_args(args, std::make_unique<FakeClock>());
    return *player_;
  }
  // A new player started on the game folder.
  player::PlayerResult<player::BootInfo> start(std::vector<std::string> options = {}) {
    return make_player(std::move(options)).start(game_path());
  }
  player::Player& player() { return *player_; }
  runtime::GameState& game() { return player_->game(); }

  TempDir dir;
  std::unique_ptr<player::Player> player_;
};

// The message of a failed start or boot.
inline std::string failure(const player::PlayerError& error) {
  const auto* platform = std::get_if<player::PlayerError::Platform>(&error.value);
  return platform ? platform->message : error.format_message();
}

}  // namespace corvalen::test
