// The battle fixture over a game folder that holds the coded battle
// pictures (support/gfx/battle_images.hpp) and a cursor sound, with an
// audio service that records its calls, for the tests of what the battle
// shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_test_support.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/gfx/battle_images.hpp"

namespace corvalen::battle::testing {

class FieldTest : public BattleTest {
 protected:
  explicit FieldTest(std::int32_t engine_flags = lcf::engine_flags::kRpg2003) : BattleTest(engine_flags) {
    for (const auto& [name, content] : test::battle_image_files()) dir.write("game/" + name, content);
    dir.write("game/Sound/Cursor.wav", "data");
    game.file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + (dir / "game"));
    auto recording = std::make_unique<test::RecordingAudio>();
    audio = recording.get();
    game.audio = std::move(recording);
    game.database.system.system2_name = "coded";
    game.database.system.cursor_se.name = "Cursor";
  }

  // The sounds played since the last call.
  std::vector<std::string> take_sounds() {
    std::vector<std::string> played;
    for (const std::string& call : audio->calls)
      if (call.starts_with("play_se_file ")) played.push_back(call.substr(13, call.find(' ', 13) - 13));
    audio->calls.clear();
    return played;
  }

  ::testing::AssertionResult matches_golden(std::string_view behaviour, const gfx::Bitmap& picture) {
    return test::matches_golden_image("battle", behaviour, picture.width(), picture.height(), picture.pixels());
  }

  test::TempDir dir;
  test::RecordingAudio* audio = nullptr;
};

}  // namespace corvalen::battle::testing
