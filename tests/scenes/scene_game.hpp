// The game a window test runs over: a fresh game state (a 320 x 240
// graphics context with the built-in fonts and System graphic, an empty
// game folder, a default database and save) with named system sounds and
// the frame's input set by hand, seen by its parts. The audio records the
// sounds played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/game/record_owner.hpp"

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

struct SceneGame : corvalen::test::RecordOwner, runtime::GameParts {
  SceneGame() : runtime::GameParts(*owned_record) {
    auto owned = std::make_unique<corvalen::test::RecordingAudio>();
    recording = owned.get();
    audio = std::move(owned);
    database.system.cursor_se.name = "cursor";
    database.system.decision_se.name = "decision";
    database.system.cancel_se.name = "cancel";
    database.system.buzzer_se.name = "buzzer";
  }

  // A frame with only these buttons triggered (and repeated).
  void press(std::initializer_list<runtime::InputButton> buttons) { press_buttons(input, buttons); }
  // A frame with only these buttons repeated (held, not new).
  void repeat(std::initializer_list<runtime::InputButton> buttons) { repeat_buttons(input, buttons); }
  void release() { press({}); }

  // The names of the sound effects played (no file matches them).
  std::vector<std::string> sounds() const { return played_sounds(*recording); }

  // The game's audio.
  corvalen::test::RecordingAudio* recording = nullptr;
};

}  // namespace corvalen::scenes::test
