// Event scripts on the small test game with the party game's actors and
// troop (tests/support/game/state_game_party.hpp): a map interpreter (main, or
// parallel) over the game-state bridge, with the message-window and scene
// stand-ins serving what it posts. One frame() is one frame of the map
// scene around the interpreter in its order: the message window, then the
// interpreter, which takes a closed message's answer in the same frame,
// then the requests (the world itself does not move).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/game/state_game_party.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"
#include "support/interpreter/scene_stand_in.hpp"

namespace corvalen::interpreter::testing {

// The party game started on map 1; null when a step fails.
inline test::ClockedState started_party_game() {
  test::ClockedState made = test::clocked_state();
  if (!test::install_party_game(*made.state) || !made.state->new_game(test::state_game_map(1))) made.state.reset();
  return made;
}

struct GameScriptFixture {
  explicit GameScriptFixture(bool is_main = true) : interpreter(is_main) {}

  runtime::GameState& state() { return *made.state; }
  std::int32_t var(std::int32_t id) { return state().variables.get(id); }
  void maniac(bool on) { state().game_config.maniac.value = on ? 3 : 0; }

  void push(std::vector<lcf::EventCommand> commands) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), 0, 0);
  }

  // The script runs as map event `event_id` (0: no event of its own).
  void start(const EventScript& script, std::int32_t event_id = 0) {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, script.build(), event_id, 0);
  }
  void frame() {
    window.update(state());
    interpreter.update(bridge, null_battle_bridge(), true);
    scenes.serve(state(), interpreter);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Runs until the interpreter is idle; false when it still runs after
  // `limit` frames.
  bool run_to_end(int limit = 200) {
    for (int i = 0; i < limit && !interpreter.idle(); ++i) frame();
    return interpreter.idle();
  }
  void run(const EventScript& script, std::int32_t event_id = 0) {
    start(script, event_id);
    frame();
  }
  // Frames until `done` holds, this one included; 0 when it never does
  // within `limit`.
  std::int32_t frames_until(const std::function<bool()>& done, std::int32_t limit = 1000) {
    for (std::int32_t count = 1; count <= limit; ++count) {
      frame();
      if (done()) return count;
    }
    return 0;
  }

  test::ClockedState made = started_party_game();
  GameStateBridge bridge{*made.state};
  Interpreter interpreter;
  MessageWindowStandIn window;
  SceneStandIn scenes;
};

// A scene request as a short text: the scene's name, with the member
// index of the member screens and the command index of the menu ("Skill
// 2", "Menu 0", "Save").
inline std::string describe_scene(const runtime::SceneRequest& request) {
  static constexpr std::array<std::string_view, 23> kNames = {
      "Logo",    "GameBrowser", "Title",  "Map",      "Battle",   "Menu",     "Item",      "Skill",
      "Equip",   "ActorTarget", "Status", "Order",    "Save",     "Load",     "NameInput", "Shop",
      "EndGame", "GameOver",    "Debug",  "Teleport", "Settings", "Language", "ImportSave"};
  std::string text(kNames.at(request.index()));
  namespace scenes = runtime::scene_requests;
  if (const auto* menu = std::get_if<scenes::Menu>(&request)) text += " " + std::to_string(menu->command_index);
  if (const auto* skill = std::get_if<scenes::Skill>(&request)) text += " " + std::to_string(skill->member_index);
  if (const auto* equip = std::get_if<scenes::Equip>(&request)) text += " " + std::to_string(equip->member_index);
  if (const auto* status = std::get_if<scenes::Status>(&request)) text += " " + std::to_string(status->member_index);
  return text;
}

// The scenes the stand-in served, described and joined by ", ".
inline std::string describe_scenes(const std::vector<runtime::SceneRequest>& requests) {
  std::string text;
  for (const auto& request : requests) text += (text.empty() ? "" : ", ") + describe_scene(request);
  return text;
}

// Sets variable `id` to `value`.
inline EventScript& set_var(EventScript& script, std::int32_t id, std::int32_t value) {
  return script.ControlVars({0, id, id, 0, 0, value});
}

}  // namespace corvalen::interpreter::testing
