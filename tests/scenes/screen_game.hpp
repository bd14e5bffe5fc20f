// The small game of the game-state tests set up for the full-screen scenes:
// a game folder and a save folder in temporary folders, named system sound
// effects, an audio service that records its calls, and the frame's input
// set by hand (as in scene_game.hpp).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input_keys.hpp"
#include "scenes/scene_game.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/temp_dir.hpp"
#include "support/game/state_game.hpp"
#include "support/image/png.hpp"

namespace corvalen::runtime {
class EngineLimits;
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::scenes::test {

struct ScreenGame {
  using Files = std::vector<std::pair<std::string, std::string>>;

  // `files` and `saves`: written into the game and the save folder first
  // (a folder view lists its files once).
  explicit ScreenGame(const Files& files = {}, const Files& saves = {});
  ~ScreenGame();

  // The system sounds played by name (a new database forgets them).
  void name_system_sounds() {
    lcf::System& system = game().database.system;
    system.cursor_se.name = "cursor";
    system.decision_se.name = "decision";
    system.cancel_se.name = "cancel";
    system.buzzer_se.name = "buzzer";
    system.item_se.name = "item";
  }

  const runtime::GameParts& game() const { return parts; }
  // The game's limits, which a test sets (its parts show them read-only).
  runtime::EngineLimits& limits();

  void press(std::initializer_list<runtime::InputButton> buttons) { press_buttons(game().input, buttons); }
  void hold(runtime::InputButton button) { repeat_buttons(game().input, {button}); }

  // The sound effects played since the last call.
  std::vector<std::string> take_sounds() {
    std::vector<std::string> names = played_sounds(*audio);
    audio->calls.clear();
    return names;
  }

  corvalen::test::TempDir game_dir;
  corvalen::test::TempDir save_dir;
  corvalen::test::ClockedState made;
  runtime::GameParts parts;
  corvalen::test::RecordingAudio* audio = nullptr;
};

// A PNG file of one colour (RGBA, red in the lowest byte).
inline std::string flat_png(std::uint32_t width, std::uint32_t height, std::uint32_t colour) {
  const std::vector<std::uint32_t> pixels(std::size_t{width} * height, colour);
  const auto bytes = corvalen::test::encode_png(corvalen::test::rgba_png(width, height, pixels));
  EXPECT_TRUE(bytes.has_value());
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace corvalen::scenes::test
