#include <gtest/gtest.h>

#include <initializer_list>

#include "map_scene_game.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::scenes::test {
namespace {

using runtime::RawKey;

constexpr std::int32_t kParallel = runtime::page_trigger::kParallel;

// A parallel event whose first page plays the script and turns switch 1
// ON; its second page reads the music position into v1 and, when a key
// value came (v1 > 0), copies it to v2 and counts it in v3.
struct ListenerGame {
  ListenerGame() {
    dir.write("Sound/keys.script",
              "[execute]\naction=miditickfunction\ncommand=output\nnext=keys\n"
              "[keys]\naction=enablekeysupport\nenable=true\nnext=enter\n"
              "[enter]\naction=registerkeydownevent\nkey=(enter)\nvalue=5\n");
    g.game().file_system.game_view = *g.game().file_system.root_view.open_archive_view("file://" + dir.path());
  }

  static MapSceneGame listener() {
    EventScript play;
    play.PlaySound({100, 100, 50}, "keys.script").ControlSwitches({0, 1, 1, 0});
    EventScript poll;
    poll.ControlVars({0, 1, 1, 0, 7, 8, 0}).branch({1, 1, 0, 0, 3}, [](EventScript& then) {
      then.ControlVars({0, 2, 2, 0, 1, 1, 0});
      count(then, 3);
    });
    return MapSceneGame({corvalen::test::map_event(1, 1, 1, {page_with(kParallel, play), page_with(kParallel, poll, 1)})});
  }

  // One frame with exactly these raw keys held.
  void frame(std::initializer_list<RawKey> held = {}) {
    auto& input = g.game().input;
    input.host_raw.fill(0);
    for (const RawKey key : held) input.host_raw[runtime::InputState::index(key)] = 1;
    input.update(++frame_number, *g.made.clock);
    g.scene.update(g.game());
  }

  corvalen::test::TempDir dir;
  MapSceneGame g = listener();
  std::int32_t frame_number = 0;
};

TEST(MapSceneKeyPatch, AParallelEventsScriptAndPollsSeeEachPress) {
  ListenerGame game;
  game.g.game().game_config.key_patch.value = true;
  for (const bool enter : {false, false, true, true, false, true, false}) {
    game.frame(enter ? std::initializer_list<RawKey>{RawKey::RETURN} : std::initializer_list<RawKey>{});
  }
  EXPECT_EQ(game.g.variable(2), 5);
  EXPECT_EQ(game.g.variable(3), 2);
  EXPECT_EQ(game.g.variable(1), -1);
}

TEST(MapSceneKeyPatch, NoPerFrameStepWithTheSettingOff) {
  ListenerGame game;
  auto& key_patch = game.g.game().key_patch;
  key_patch.key_support = true;
  key_patch.key_down_events = {{5, 49}};
  game.frame({RawKey::RETURN});
  game.frame();
  game.frame({RawKey::RETURN});
  EXPECT_TRUE(key_patch.output.empty());
  EXPECT_EQ(game.g.variable(3), 0);
}

}  // namespace
}  // namespace corvalen::scenes::test
