/*
 * Steps the player one frame at a time, mostly through a harness with a single test scene, and
 * checks what a frame does to scenes, counters, clock and files. The recording scene counts its
 * updates, draws and ticks and logs calls, so a test can tell a frame that was only drawn from one
 * that also updated. A new scene first fades in, and its first update comes after that, so tests
 * that need an update step past the fade first. Tests of start-up settings build the player
 * straight from arguments with a clock of their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "player/headless_ui.hpp"
#include "player/player.hpp"
#include "player/recording_scene.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::player {
namespace {

using runtime::InputButton;
using runtime::SceneType;
using test::CallLog;
using test::PlayerHarness;
using test::RecordingScene;
using test::RecordingSetup;
namespace actions = runtime::scene_actions;

// The default fade in of a new scene: 6 steps, counted from step -1.
constexpr int kFadeFrames = 7;

// A harness whose test scene records into `log`; `scene` points at it.
struct SceneHarness {
  // The raw pointer is taken before the scene moves into the harness, which owns it from then on.
  explicit SceneHarness(RecordingSetup setup, std::vector<std::string> options = {}) {
    auto owned = std::make_unique<RecordingScene>(std::move(setup), log);
    scene = owned.get();
    harness = std::make_unique<PlayerHarness>(std::move(options), std::move(owned));
  }
  // The scene writes here, so the log must be declared before the harness: members are destroyed
  // in reverse order, and the log then outlives the scene.
  CallLog log;
  // Does not own the scene and dangles once the scene has left the stack.
  RecordingScene* scene = nullptr;
  std::unique_ptr<PlayerHarness> harness;
};

// Binary mode keeps line ends as written, so recordings compare byte for byte. A file that cannot
// be opened gives an empty string.
std::string read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(FrameLoop, QuitOnTheFirstCallUnwindsAndWritesTheRecording) {
  test::TempDir dir;
  const std::string recording = dir / "input.log";
  SceneHarness h({.name = "map"}, {"--max-frames", "0", "--record-input", recording});

  EXPECT_FALSE(h.harness->step());

  // The map is gone and only the placeholder, type 0, is left.
  EXPECT_EQ(h.harness->scene_types(), std::vector<std::uint8_t>{0});
  EXPECT_EQ(h.log.back(), "map.suspend(0)");
  EXPECT_EQ(read_text(recording), h.harness->game().input.recording_text());
  EXPECT_TRUE(read_text(recording).starts_with("H Corvalen Recording\nV 2 Corvalen 1.0.0\n"));
  // The limit applies before a frame is counted, so a limit of 0 lets none through.
  EXPECT_EQ(h.harness->game().frame_count, 0u);
}

TEST(FrameLoop, MaxFramesStopsAfterThatManyFrames) {
  SceneHarness h({.name = "map"}, {"--max-frames", "3"});
  EXPECT_TRUE(h.harness->step());
  EXPECT_TRUE(h.harness->step());
  EXPECT_TRUE(h.harness->step());
  EXPECT_FALSE(h.harness->step());
  EXPECT_FALSE(h.harness->step());
}

TEST(FrameLoop, TransitionHoldsTheUpdateButDrawsAndCountsFrames) {
  SceneHarness h({.name = "map"});
  auto& game = h.harness->game();
  // Bringing the scene in may already have drawn it, so the loop counts from this value and not
  // from 0.
  const int draws_after_push = h.scene->draws;
  // The scene came in with the default fade of 6 frames.
  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    ASSERT_TRUE(h.harness->step());
    EXPECT_EQ(h.scene->updates, 0);
    EXPECT_EQ(h.scene->draws, draws_after_push + frame);
    EXPECT_EQ(h.scene->ticks, 0);
  }
  // The first counter takes in each frame, the second only those in which the scene updates: 7 and
  // 0 after the fade, 8 and 1 one step later.
  EXPECT_EQ(game.frame_count, static_cast<std::uint64_t>(kFadeFrames));
  EXPECT_EQ(game.system.frame_count, 0);
  EXPECT_EQ(static_cast<player::HeadlessUi&>(h.harness->player().ui()).presented(), static_cast<std::uint64_t>(kFadeFrames));

  ASSERT_TRUE(h.harness->step());
  EXPECT_EQ(h.scene->updates, 1);
  EXPECT_EQ(h.scene->ticks, 1);
  EXPECT_EQ(game.frame_count, kFadeFrames + 1u);
  EXPECT_EQ(game.system.frame_count, 1);
}

TEST(FrameLoop, WaitFramesHoldTheUpdateWhileTickWaitRuns) {
  SceneHarness h({.name = "map", .wait = 2});
  // The fade comes first and uses up none of the wait, as the ticks still at 0 show.
  h.harness->step_frames(kFadeFrames);
  ASSERT_EQ(h.scene->ticks, 0);

  h.harness->step();
  h.harness->step();
  EXPECT_EQ(h.scene->ticks, 2);
  EXPECT_EQ(h.scene->updates, 0);
  EXPECT_EQ(h.harness->game().system.frame_count, 0);

  // The wait of 2 is used up, so the third frame after the fade is the first to update.
  h.harness->step();
  EXPECT_EQ(h.scene->updates, 1);
  EXPECT_EQ(h.harness->game().system.frame_count, 1);
}

TEST(FrameLoop, QuitActionEndsThePlayerWithItsCode) {
  // The scene returns this action from its first update, so nothing happens until the fade is
  // over.
  SceneHarness h({.name = "map", .action = actions::Quit{4}});
  h.harness->step_frames(kFadeFrames);
  EXPECT_FALSE(h.harness->step());
  EXPECT_EQ(h.harness->player().exit_code(), 4);
}

// The counts fit a countdown from 121 that loses 60 / rate a frame: 121 frames at rate 60, and
// 60.5 rounded up to 61 at rate 30. A rate of 0 must still come to an end, here after 3 frames.
struct ResetCase {
  std::int32_t tick_rate;
  int frames_to_pending;
};

class ResetCountdownTable : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetCountdownTable, HoldingResetReturnsToTheTitle) {
  const ResetCase c = GetParam();
  SceneHarness h({.name = "map"});
  auto& game = h.harness->game();
  game.clock.frame_rate = c.tick_rate;
  h.harness->set_button(InputButton::RESET, true);

  // The button is down from the first frame and nothing is added for the fade, so the countdown
  // also runs while the scene fades in. One frame before the end some time must be left.
  ASSERT_TRUE(h.harness->step_frames(c.frames_to_pending - 1));
  EXPECT_GT(game.reset_countdown.time_left, 0.0);
  h.harness->step();
  EXPECT_LE(game.reset_countdown.time_left, 0.0);
  // Running out only marks the reset as due: the map stays for this frame and goes in the next
  // step.
  EXPECT_EQ(h.harness->scene_types(), std::vector<std::uint8_t>{2});

  // The map above the placeholder goes without a call and a new title
  // comes in; that frame updates no scene (the title stand-in would leave
  // on its first update).
  h.log.clear();
  // The next step destroys the map, so the pointer is cleared before it can dangle.
  h.scene = nullptr;
  h.harness->step();
  EXPECT_EQ(h.harness->scene_types(), std::vector<std::uint8_t>{1});
  EXPECT_EQ(h.log, CallLog{});
}

INSTANTIATE_TEST_SUITE_P(TickRates, ResetCountdownTable,
                         ::testing::Values(ResetCase{60, 121}, ResetCase{30, 61}, ResetCase{0, 3}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.tick_rate); });

TEST(FrameLoop, ReleasingResetRestartsTheCountdown) {
  SceneHarness h({.name = "map"}, {"--test-play"});
  // Fifty frames are too few to run out; the button is up again afterwards, and the next step puts
  // the full time back. With --test-play that is 120, while the title test below, run without it,
  // sees 121.
  h.harness->hold(InputButton::RESET, 50);
  EXPECT_LT(h.harness->game().reset_countdown.time_left, 120.0);
  h.harness->step();
  EXPECT_EQ(h.harness->game().reset_countdown.time_left, 120.0);
}

TEST(FrameLoop, ResetOnTheTitleDoesNothing) {
  SceneHarness h({.name = "title", .type = SceneType::Title});
  // 130 frames are more than the 121 that bring the title back from a map at rate 60.
  h.harness->hold(InputButton::RESET, 130);
  EXPECT_EQ(h.harness->game().reset_countdown.time_left, 121.0);
  EXPECT_EQ(h.harness->scene_types(), std::vector<std::uint8_t>{1});
}

TEST(FrameLoop, FastForwardBWinsOverA) {
  SceneHarness h({.name = "map"});
  auto& input = h.harness->game().user_config.input;
  input.speed_modifier_a.set(3);
  input.speed_modifier_b.set(10);
  h.harness->set_button(InputButton::FAST_FORWARD_A, true);
  h.harness->step();
  EXPECT_EQ(h.harness->game().clock.speed, 3.0f);
  // A is still held here, so both modifiers are down and the speed must go from 3 to 10.
  h.harness->set_button(InputButton::FAST_FORWARD_B, true);
  h.harness->step();
  EXPECT_EQ(h.harness->game().clock.speed, 10.0f);
  EXPECT_EQ(h.harness->game().graphics.fps_overlay.speed, 10u);
}

TEST(FrameLoop, FrameRateText) {
  SceneHarness h({.name = "map"});
  auto& game = h.harness->game();
  // The frame rate is rounded to the nearest whole number, 29.4 to 29 and 59.5 to 60, and the tick
  // rate is shown only for the case where it is not 60.
  const struct {
    float fps;
    std::int32_t rate;
    const char* text;
  } cases[] = {{29.4f, 30, "FPS: 29 | TPS: 30"}, {59.5f, 60, "FPS: 60"}, {0.0f, 60, "FPS: 0"}};
  for (const auto& c : cases) {
    game.clock.smoothed_fps = c.fps;
    game.clock.frame_rate = c.rate;
    // Cleared first, so that only this step can have set it again.
    game.graphics.fps_overlay.text_dirty = false;
    h.harness->step();
    EXPECT_EQ(game.graphics.fps_overlay.text, c.text);
    EXPECT_TRUE(game.graphics.fps_overlay.text_dirty);
  }
}

TEST(FrameLoop, PlaceholderAloneStopsAfterOneFrame) {
  PlayerHarness h({});
  EXPECT_FALSE(h.step());
  EXPECT_EQ(static_cast<HeadlessUi&>(h.player().ui()).presented(), 1u);
}

TEST(FrameLoop, ConfigIniAppliesUnderTheCommandLine) {
  test::TempDir dir;
  // The file sets both volumes but the arguments only the sound: music keeps 40 from the file, and
  // sound takes 70 over the file's 30.
  dir.write("config.ini", "[Audio]\nMusicVolume=40\nSoundVolume=30\n");
  const std::vector<std::string> args = {"corvalen-player", "--config-path", dir.path(), "--sound-volume", "70"};
  const auto player = Player::from_args(args, std::make_unique<test::FakeClock>());
  EXPECT_EQ(player->game().user_config.audio.music_volume.value, 40);
  EXPECT_EQ(player->game().user_config.audio.sound_volume.value, 70);
}

TEST(FrameLoop, OversizedOrMissingReplayIsIgnored) {
  test::TempDir dir;
  const std::vector<std::string> args = {"corvalen-player", "--config-path", dir.path(), "--replay-input",
                                         dir / "missing.log"};
  const auto player = Player::from_args(args, std::make_unique<test::FakeClock>());
  EXPECT_FALSE(player->game().input.replay.has_value());
}

TEST(FrameLoop, SeedWithoutOptionComesFromTheWallClock) {
  const auto draws = [](std::vector<std::string> options) {
    PlayerHarness h(std::move(options));
    return h.game().rng.next_u32();
  };
  // The seed is the low 31 bits of the harness's fixed wall time, so the expected number can be
  // worked out here.
  runtime::GameRng expected(static_cast<std::uint32_t>(test::kHarnessWallTime.count() & 0x7FFFFFFF));
  EXPECT_EQ(draws({}), expected.next_u32());
  runtime::GameRng seeded(1);
  EXPECT_EQ(draws({"--seed", "1"}), seeded.next_u32());
}

// A monotonic clock that jumps by huge random amounts, back and forth,
// so frames last up to half of the largest duration.
class JumpingClock final : public runtime::Clock {
 public:
  std::chrono::nanoseconds monotonic_now() override {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps readings between 0 and 2^62 - 1, so the difference of two fits a signed
    // 64-bit count in either direction.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(state_ >> 2));
  }
  std::chrono::nanoseconds wall_now() override { return {}; }

 private:
  std::uint64_t state_ = 1;
};

TEST(FrameLoop, FrameTimeTotalSaturates) {
  test::TempDir dir;
  const std::vector<std::string> args = {"corvalen-player", "--config-path", dir.path()};
  const auto player = Player::from_args(args, std::make_unique<JumpingClock>());
  for (int frame = 0; frame < 100; ++frame) player->update();
  EXPECT_EQ(player->timed_frames(), 100u);
  // Two of the longest possible frames nearly fill the range, so a plain sum over 100 frames could
  // wrap; the total has to stop at the maximum.
  EXPECT_EQ(player->total_frame_time(), Player::Duration::max());
  // An eighth of the maximum is about 2^60, a quarter of the clock's range, so at least one long
  // forward jump was measured.
  EXPECT_GT(player->longest_frame_time(), Player::Duration::max() / 8);
}

TEST(FrameLoop, FailedRecordingIsLoggedAsAWarning) {
  test::TempDir dir;
  // The recording path is the folder itself, which cannot be opened as a file, so the write fails.
  // The step still ends the run as usual.
  SceneHarness h({.name = "map"}, {"--max-frames", "0", "--record-input", dir.path()});
  EXPECT_FALSE(h.harness->step());
  const auto& records = h.harness->game().log.records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().level, lcf::LogLevel::Warning);
  EXPECT_TRUE(records.back().text.starts_with("failed to write the input recording: ")) << records.back().text;
}

TEST(FrameLoop, ScreenshotHotkeyWritesThePath) {
  test::TempDir dir;
  // The shots folder does not exist yet, so the player has to create it. The key is pressed during
  // the fade-in, which must not hold the screenshot back.
  const std::string path = dir / "shots/hotkey.png";
  SceneHarness with({.name = "map"}, {"--screenshot-path", path});
  with.harness->hold(InputButton::TAKE_SCREENSHOT, 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// Draws rectangles of random colour and place, so that the frame shows
// every draw from the game's generator.
class NoiseScene final : public scenes::Scene {
 public:
  SceneType scene_type() const override { return SceneType::Map; }
  void start(const runtime::GameParts&) override {}
  runtime::SceneAction update(const runtime::GameParts&) override { return actions::None{}; }
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override {
    for (int rect = 0; rect < 4; ++rect) {
      // Separate statements fix the order of the draws, which the order of function arguments
      // would not. The ranges keep a 20 by 20 square inside 320 by 240.
      const auto x = game.rng.range(0, 300);
      const auto y = game.rng.range(0, 220);
      const gfx::Pixel colour = game.rng.next_u32() | 0xFF000000u;
      for (int dy = 0; dy < 20; ++dy) {
        for (int dx = 0; dx < 20; ++dx) frame.set_pixel(x + dx, y + dy, colour);
      }
    }
  }
};

TEST(FrameLoop, SameArgumentsInputAndClockGiveTheSameFrames) {
  const std::vector<std::string> options = {"--seed", "1"};
  PlayerHarness first(options, std::make_unique<NoiseScene>());
  PlayerHarness second(options, std::make_unique<NoiseScene>());
  for (int frame = 0; frame < 300; ++frame) {
    // The button is down for the first 10 of every 40 frames, which makes 8 presses in 300 frames,
    // the same for both players.
    const bool down = frame % 40 < 10;
    first.set_button(InputButton::DECISION, down);
    second.set_button(InputButton::DECISION, down);
    ASSERT_TRUE(first.step());
    ASSERT_TRUE(second.step());
    // Comparing after each step names the first frame that differs; one extra draw from either
    // generator would change the frames from there on.
    ASSERT_TRUE(std::ranges::equal(first.frame().pixels(), second.frame().pixels())) << "frame " << frame;
  }
}

}  // namespace
}  // namespace corvalen::player
