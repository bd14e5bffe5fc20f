// The demo game copied into a temporary folder and started from its logo
// as the host starts it, on the fixed clock with the random numbers
// seeded, with the steps a scripted run takes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// A frame as presented, named by the behaviour its golden pins.
struct Frame {
  std::string behaviour;
  std::vector<std::uint32_t> pixels;
};

// The demo copied into a temporary folder and started from its logo, as
// the host starts it, with the random numbers seeded.
class DemoPlayer {
 public:
  // The 2000 form as committed; `rpg2003`: the 2003 form written anew.
  // `options`: more of the command line.
  explicit DemoPlayer(bool rpg2003 = false, std::vector<std::string> options = {})
      : harness_(with_seed(std::move(options)), rpg2003 ? write_demo_2003(dir_) : copy_demo(dir_)) {}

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

 private:
  static std::vector<std::string> with_seed(std::vector<std::string> options) {
    options.insert(options.begin(), {"--seed", std::to_string(kSeed)});
    return options;
  }
  static std::string write_demo_2003(const TempDir& dir) {
    for (const TestGameFile& file : demo_game_files(true)) {
      if (!file.path.starts_with("demo-lcf/")) continue;
      dir.write("game/" + file.path.substr(9), std::string(file.bytes.begin(), file.bytes.end()));
    }
    return dir / "game";
  }
  static std::string copy_demo(const TempDir& dir) {
    std::filesystem::copy(test_data_dir() / "games" / "demo-lcf", dir / "game", std::filesystem::copy_options::recursive);
    return dir / "game";
  }
  bool top_is(SceneType type) { return harness_.scene_types().back() == static_cast<std::uint8_t>(type); }

  TempDir dir_;
  PlayerHarness harness_;
};

}  // namespace corvalen::test
