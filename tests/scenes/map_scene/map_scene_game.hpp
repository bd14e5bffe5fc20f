// The small game of tests/support with a map and common events of the
// test's own, started on map 1 with a map scene on it, and helpers for
// the event lists the tests run and the frames they play.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/map/map_builder.hpp"
#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::scenes::test {

using interpreter::testing::EventScript;
using runtime::InputButton;

// Variable `id` += 1.
inline EventScript& count(EventScript& script, std::int32_t id) { return script.ControlVars({0, id, id, 1, 0, 1, 0}); }
// A list that only counts variable `id` up.
inline EventScript counter(std::int32_t id) {
  EventScript script;
  count(script, id);
  return script;
}

// A page with the trigger and commands; `switch_id` above 0 makes it need
// that switch ON.
inline lcf::EventPage page_with(std::int32_t trigger, const EventScript& script, std::int32_t switch_id = 0) {
  lcf::EventPage page = corvalen::test::event_page(trigger);
  page.event_commands = script.build();
  page.condition.flags.switch_a = switch_id > 0;
  page.condition.switch_a_id = switch_id;
  return page;
}

inline lcf::CommonEvent common_event(std::int32_t id, std::int32_t trigger, const EventScript& script,
                                     std::int32_t switch_id = 0) {
  lcf::CommonEvent common;
  common.id = id;
  common.trigger = trigger;
  common.switch_flag = switch_id > 0;
  common.switch_id = switch_id;
  common.event_commands = script.build();
  return common;
}

struct MapSceneGame {
  explicit MapSceneGame(std::vector<lcf::Event> events = {}, std::vector<lcf::CommonEvent> common_events = {},
                        bool restore = false)
      : scene(restore) {
    EXPECT_TRUE(corvalen::test::install_state_game(game()).has_value());
    game().database.commonevents = std::move(common_events);
    corvalen::test::MapBuilder map(20, 15);
    for (lcf::Event& event : events) map.event(std::move(event));
    EXPECT_TRUE(game().new_game(map.build()).has_value());
    auto recording = std::make_unique<corvalen::test::RecordingAudio>();
    audio = recording.get();
    game().audio = std::move(recording);
    scene.start(game());
  }

  runtime::GameState& game() { return *made.state; }
  runtime::GameState& game() const { return *made.state; }

  // One update with only these buttons triggered.
  SceneAction frame(std::initializer_list<InputButton> pressed = {}) {
    game().input.triggered.fill(0);
    for (const InputButton button : pressed) game().input.triggered[runtime::InputState::index(button)] = 1;
    return scene.update(game());
  }
  void frames(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) frame();
  }
  // As the frame loop does: a running transition holds the updates.
  void finish_transition() {
    while (game().graphics.transition.running()) game().graphics.transition.advance();
  }

  std::int32_t variable(std::int32_t id) const { return game().variables.get(id); }

  // Saves go to the host folder `path` through `calls`.
  void use_save_folder(const std::string& path,
                       const vfs::WriterSystemCalls& calls = vfs::default_writer_system_calls()) {
    game().file_system.configured_save_view =
        vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(path, std::nullopt, calls));
  }

  corvalen::test::ClockedState made = corvalen::test::clocked_state();
  corvalen::test::RecordingAudio* audio = nullptr;
  MapScene scene;
};

}  // namespace corvalen::scenes::test
