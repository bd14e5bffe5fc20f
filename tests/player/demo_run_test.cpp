// The demo game played from its logo by a scripted run on the fixed clock:
// title, new game, the save point, the elder's message and the teleport to
// the garden, pinned by golden frames and the golden save file; a second
// run gives the same frames and the same save file.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/demo_player.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"
#include "support/game/demo_game.hpp"

namespace corvalen::test {
namespace {

struct DemoRun {
  std::vector<Frame> frames;
  std::string save;
};

DemoRun play_demo() {
  DemoRun run;
  DemoPlayer demo;
  demo.settle_on(SceneType::Title);
  // The command window opens.
  demo.wait(20);
  run.frames.push_back(demo.capture("TitleShowsThreeCommands"));

  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  run.frames.push_back(demo.capture("MapFirstFrameAfterNewGame"));
  EXPECT_EQ(demo.game().map.player.map_id, 1);

  // Once the sign is up, turn to the save point on the right, save into
  // slot 1 and come back.
  demo.wait(10);
  demo.press(InputButton::RIGHT);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Save);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  run.save = demo.save_file("Save01.lsd");

  // Turn to the elder below and talk to him; his text types out.
  demo.press(InputButton::DOWN);
  demo.press(InputButton::DECISION);
  demo.wait(90);
  run.frames.push_back(demo.capture("MessageWindowOpenWithFace"));

  // The first answer takes the party to the garden.
  demo.press(InputButton::DECISION);
  demo.step_until([&] { return demo.game().map.player.map_id == demo::kGardenMapId; });
  demo.settle_on(SceneType::Map);
  // The message window, which began closing when the answer was taken,
  // closes once the map runs again after the fade-in.
  demo.wait(10);
  run.frames.push_back(demo.capture("MapAfterTeleport"));
  return run;
}

TEST(DemoRun, GoldenFramesAndTheSameRunTwice) {
  const DemoRun first = play_demo();
  ASSERT_EQ(first.frames.size(), 4u);
  EXPECT_FALSE(first.save.empty()) << "the save point wrote Save01.lsd";
  const std::span<const std::uint8_t> save(reinterpret_cast<const std::uint8_t*>(first.save.data()), first.save.size());
  EXPECT_TRUE(matches_golden_file("player", "DemoSaveAtTheSavePoint.lsd", save));
  for (const Frame& frame : first.frames) {
    EXPECT_TRUE(matches_golden_image("player", frame.behaviour, 320, 240, frame.pixels));
  }

  const DemoRun second = play_demo();
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i) {
    EXPECT_TRUE(second.frames[i].pixels == first.frames[i].pixels) << first.frames[i].behaviour;
  }
  EXPECT_TRUE(second.save == first.save) << "Save01.lsd differs between the runs";
}

// A plug-in session passes no seed: the demo's first frames must not draw
// a random number, so every session shows them alike.
TEST(DemoRun, NoRandomNumberInTheFirst600MapFrames) {
  DemoPlayer demo;
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.wait(600);
  EXPECT_EQ(demo.harness().scene_types().back(), static_cast<std::uint8_t>(SceneType::Map));
  EXPECT_EQ(demo.game().rng.next_u32(), runtime::GameRng(kSeed).next_u32());
}

}  // namespace
}  // namespace corvalen::test
