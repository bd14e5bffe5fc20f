// The demo game played from its logo by a scripted run on the fixed clock:
// title, new game, the save point, the elder's message and the teleport to
// the garden, pinned by golden frames and the golden save file; a second
// run gives the same frames and the same save file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "runtime/random/game_rng.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/game/demo_game.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::test {
namespace {

using runtime::InputButton;
using runtime::SceneType;

constexpr std::uint32_t kSeed = 1;
// Frames a scene may take to come up, its transitions included.
constexpr int kSettleLimit = 600;

struct Frame {
  std::string behaviour;
  std::vector<std::uint32_t> pixels;
};

struct DemoRun {
  std::vector<Frame> frames;
  std::string save;
};

// The demo copied into a temporary folder and started from its logo, as
// the host starts it, with the random numbers seeded.
class DemoPlayer {
 public:
  DemoPlayer() : harness_({"--seed", std::to_string(kSeed)}, copy_demo(dir_)) {}

  PlayerHarness& harness() { return harness_; }
  runtime::GameState& game() { return harness_.game(); }

  // Steps until a scene of `type` is on top and no transition runs, then
  // one frame more: the frame that ended the transition was still held.
  void settle_on(SceneType type) {
    step_until([&] { return top_is(type) && !game().graphics.transition.running(); });
    ASSERT_TRUE(harness_.step());
  }
  template <typename Done>
  void step_until(const Done& done) {
    for (int frame = 0; frame < kSettleLimit; ++frame) {
      if (done()) return;
      ASSERT_TRUE(harness_.step());
    }
    FAIL() << "never came: on top is scene " << static_cast<int>(harness_.scene_types().back());
  }
  void press(InputButton button) { ASSERT_TRUE(harness_.hold(button, 1)); }
  void wait(std::uint64_t frames) { ASSERT_TRUE(harness_.step_frames(frames)); }
  // The frame as presented; no transition may be running.
  void capture(DemoRun& run, std::string behaviour) {
    EXPECT_FALSE(game().graphics.transition.running()) << behaviour;
    const auto pixels = harness_.frame().pixels();
    run.frames.push_back({std::move(behaviour), std::vector<std::uint32_t>(pixels.begin(), pixels.end())});
  }
  std::string save_file(std::string_view name) const { return dir_.read("game/" + std::string(name)); }

 private:
  static std::string copy_demo(const TempDir& dir) {
    std::filesystem::copy(test_data_dir() / "games" / "demo-lcf", dir / "game", std::filesystem::copy_options::recursive);
    return dir / "game";
  }
  bool top_is(SceneType type) { return harness_.scene_types().back() == static_cast<std::uint8_t>(type); }

  TempDir dir_;
  PlayerHarness harness_;
};

DemoRun play_demo() {
  DemoRun run;
  DemoPlayer demo;
  demo.settle_on(SceneType::Title);
  // The command window opens.
  demo.wait(20);
  demo.capture(run, "TitleShowsThreeCommands");

  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.capture(run, "MapFirstFrameAfterNewGame");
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
  demo.capture(run, "MessageWindowOpenWithFace");

  // The first answer takes the party to the garden.
  demo.press(InputButton::DECISION);
  demo.step_until([&] { return demo.game().map.player.map_id == demo::kGardenMapId; });
  demo.settle_on(SceneType::Map);
  // The message window, which began closing when the answer was taken,
  // closes once the map runs again after the fade-in.
  demo.wait(10);
  demo.capture(run, "MapAfterTeleport");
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
