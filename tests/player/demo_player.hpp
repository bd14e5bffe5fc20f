// The demo game copied into a temporary folder and started from its logo
// as the host starts it, on the fixed clock with the random numbers
// seeded, with the steps a scripted run takes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/game/demo_game.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::test {

using runtime::InputButton;
using runtime::SceneType;

inline constexpr std::uint32_t kSeed = 1;
// Frames a scene may take to come up, its transitions included.
inline constexpr int kSettleLimit = 600;

// What a demo run starts with besides the committed 2000 form.
struct DemoSetup {
  // The committed 2003 form.
  bool rpg2003 = false;
  // More of the command line ("--test-play").
  std::vector<std::string> options;
  // Written into the game folder before the start (a translation), by path.
  std::vector<std::pair<std::string, std::string>> files;
};

// A frame as presented, named by the behaviour its golden pins.
struct Frame {
  std::string behaviour;
  std::vector<std::uint32_t> pixels;
};

// The demo copied into a temporary folder and started from its logo, as
// the host starts it, with the random numbers seeded.
class DemoPlayer {
 public:
  // The 2000 form as committed; `rpg2003`: the 2003 form.
  explicit DemoPlayer(bool rpg2003 = false) : DemoPlayer(DemoSetup{rpg2003, {}, {}}) {}
  explicit DemoPlayer(const DemoSetup& setup) : harness_(command_line(setup), write_game(dir_, setup)) {}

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
  Frame capture(std::string behaviour) {
    EXPECT_FALSE(game().graphics.transition.running()) << behaviour;
    const auto pixels = harness_.frame().pixels();
    return {std::move(behaviour), std::vector<std::uint32_t>(pixels.begin(), pixels.end())};
  }
  std::string save_file(std::string_view name) const { return dir_.read("game/" + std::string(name)); }
  // The game's copy.
  std::string game_dir() const { return dir_ / "game"; }

 private:
  static std::vector<std::string> command_line(const DemoSetup& setup) {
    std::vector<std::string> options{"--seed", std::to_string(kSeed)};
    options.insert(options.end(), setup.options.begin(), setup.options.end());
    return options;
  }
  static std::string write_game(const TempDir& dir, const DemoSetup& setup) {
    std::filesystem::copy(test_data_dir() / "games" / (setup.rpg2003 ? "demo-2003" : "demo-lcf"), dir / "game",
                          std::filesystem::copy_options::recursive);
    for (const auto& [path, bytes] : setup.files) dir.write("game/" + path, bytes);
    return dir / "game";
  }
  bool top_is(SceneType type) { return harness_.scene_types().back() == static_cast<std::uint8_t>(type); }

  TempDir dir_;
  PlayerHarness harness_;
};

// Presses the buttons one frame each, a frame apart (a held button is no
// new press).
inline void tap(DemoPlayer& demo, std::initializer_list<InputButton> buttons) {
  for (const InputButton button : buttons) {
    demo.press(button);
    demo.wait(1);
  }
}

// Taps the buttons, then waits until the scene is on top.
inline void go(DemoPlayer& demo, std::initializer_list<InputButton> buttons, SceneType then) {
  tap(demo, buttons);
  demo.settle_on(then);
}

// New Game, then left to the soldier and a word with him: the battle,
// its transition over.
inline void meet_the_soldier(DemoPlayer& demo) {
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.wait(10);
  demo.press(InputButton::LEFT);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Battle);
}

// The frame now matches the golden of the scenes.
inline void expect_golden(DemoPlayer& demo, std::string behaviour) {
  const Frame frame = demo.capture(std::move(behaviour));
  EXPECT_TRUE(matches_golden_image("scenes", frame.behaviour, 320, 240, frame.pixels));
}

}  // namespace corvalen::test
