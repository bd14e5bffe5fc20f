// The game records a window test runs over: a 320 x 240 graphics context
// with the built-in fonts and System graphic, an empty game folder, a
// default database and save, and the frame's input set by hand. The audio
// records the sounds played.
#pragma once

#include <string>
#include <vector>

#include "gfx/context/graphics_context.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/values/game_variables.hpp"
#include "scenes/game_view.hpp"
#include "support/audio/recording_audio.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes::test {

// A frame with only these buttons triggered (and repeated).
inline void press_buttons(runtime::InputState& input, std::initializer_list<runtime::InputButton> buttons) {
  input.triggered.fill(0);
  input.repeated.fill(0);
  for (auto b : buttons) {
    input.triggered[runtime::InputState::index(b)] = 1;
    input.repeated[runtime::InputState::index(b)] = 1;
  }
}

// A frame with only these buttons repeated (held, not new).
inline void repeat_buttons(runtime::InputState& input, std::initializer_list<runtime::InputButton> buttons) {
  input.triggered.fill(0);
  input.repeated.fill(0);
  for (auto b : buttons) input.repeated[runtime::InputState::index(b)] = 1;
}

// The names of the sound effects the audio was asked to play (no file
// matches them).
inline std::vector<std::string> played_sounds(const corvalen::test::RecordingAudio& audio) {
  std::vector<std::string> names;
  for (const std::string& call : audio.calls) {
    if (!call.starts_with("play_se_data ")) continue;
    const std::string rest = call.substr(13);
    names.push_back(rest.substr(0, rest.find(' ')));
  }
  return names;
}

struct SceneGame {
  SceneGame() {
    database.system.cursor_se.name = "cursor";
    database.system.decision_se.name = "decision";
    database.system.cancel_se.name = "cancel";
    database.system.buzzer_se.name = "buzzer";
  }
  SceneGame(const SceneGame&) = delete;
  SceneGame& operator=(const SceneGame&) = delete;

  GameView view() {
    return GameView{graphics, files, database, save_system, input, message, variables, config, fields, &sound};
  }
  // A frame with only these buttons triggered (and repeated).
  void press(std::initializer_list<runtime::InputButton> buttons) { press_buttons(input, buttons); }
  // A frame with only these buttons repeated (held, not new).
  void repeat(std::initializer_list<runtime::InputButton> buttons) { repeat_buttons(input, buttons); }
  void release() { press({}); }

  gfx::GraphicsContext graphics{320, 240};
  vfs::GameFileSystem files;
  lcf::Database database;
  lcf::SaveSystem save_system;
  runtime::InputState input;
  runtime::GameMessage message;
  runtime::GameVariables variables;
  runtime::GameConfig config;
  GameFields fields;
  corvalen::test::RecordingAudio audio;
  runtime::GameLog log;
  runtime::SoundContext sound{audio, files, log};

  // The names of the sound effects played (no file matches them).
  std::vector<std::string> sounds() const { return played_sounds(audio); }
};

}  // namespace corvalen::scenes::test
