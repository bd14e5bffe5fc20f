// The host's numbered commands, flush and stop: settings stored before the
// start and applied to a running game, saves and loads of slots on the
// demo game, the refresh of the caches and the end of a game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/mixer/mixer.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "ios/host/commands.hpp"
#include "ios/save_file_name.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {
namespace {

using runtime::SceneType;

// Reads one volume from the mixer's own settings rather than from the runtime's stored ones. The
// start value of -1 lies outside the 0 to 100 the volumes are held to, so a callback that did not
// run would fail the comparison.
std::int32_t mixer_volume(HostRuntime& runtime, bool music) {
  std::int32_t volume = -1;
  runtime.audio().with_mixer([&](audio::Mixer& mixer) {
    volume = music ? mixer.settings.music_volume : mixer.settings.sound_volume;
  });
  return volume;
}

// The first raw keys of FAST_FORWARD_A and FAST_FORWARD_B in the default
// mapping: F and G.
constexpr std::size_t kKeyF = 43;
constexpr std::size_t kKeyG = 44;

// Fixture with a runtime that is created but not started, so there is no player until a test
// attaches one. This lets the same command be tried on both sides of that point.
class CommandTest : public RuntimeTest {
 protected:
  // Tests with a case table call this again inside their loop. The handle is replaced each time,
  // so settings, errors and players of one case do not reach the next.
  void SetUp() override { handle = create(make_config(game_root.c_str(), save_root.c_str())); }
  // Looked up through the current handle on each call. A reference kept across another SetUp would
  // still point at the runtime that was replaced.
  HostRuntime& runtime() { return runtime_of(*handle); }
  std::int32_t command(std::int32_t code, std::int32_t value) { return qmcorvalen_command(handle.get(), code, value); }
  RuntimeStatus status() {
    // The struct starts zeroed, and a failed call is reported without ending the test, so the
    // caller then sees zeros rather than garbage.
    RuntimeStatus out{};
    EXPECT_EQ(qmcorvalen_get_status(handle.get(), &out), 0);
    return out;
  }

  HandlePtr handle;
};

// What a settings command stores in the runtime, and what a running game
// holds for it (the same number unless the case says otherwise).
struct SettingCase {
  std::int32_t code;
  std::int32_t value;
  // The value after clamping, which may differ from the one sent.
  std::int32_t stored;
  std::function<std::int32_t(HostRuntime&)> host;
  // Goes through player(), which is null before a player is attached, so it may be called only
  // after that.
  std::function<std::int32_t(HostRuntime&)> game;
};

// The table covers both ends of each range. Volumes are held to 0 to 100, so 150 becomes 100 and
// -3 becomes 0. For code 4, zero and below give 0, while 1 rises to 15 and 500 drops to 240. Code
// 5 ends at 2, so 7 becomes 2. Code 6 runs from 2 to 10, so 1 becomes 2 and 25 becomes 10.
std::vector<SettingCase> setting_cases() {
  const auto music = [](HostRuntime& r) { return r.player()->game().user_config.audio.music_volume.value; };
  const auto sound = [](HostRuntime& r) { return r.player()->game().user_config.audio.sound_volume.value; };
  const auto limit = [](HostRuntime& r) { return r.player()->game().user_config.video.fps_limit.value; };
  const auto fps = [](HostRuntime& r) { return std::int32_t{r.player()->game().user_config.video.fps.value}; };
  const auto speed = [](HostRuntime& r) { return r.player()->game().user_config.input.speed_modifier_a.value; };
  const auto host_music = [](HostRuntime& r) { return r.settings().music_volume; };
  const auto host_sound = [](HostRuntime& r) { return r.settings().sound_volume; };
  const auto host_limit = [](HostRuntime& r) { return r.display().frame_limit(); };
  const auto host_fps = [](HostRuntime& r) { return r.display().fps_display(); };
  const auto host_speed = [](HostRuntime& r) { return r.display().fast_forward_speed(); };
  return {
      {1, 150, 100, host_music, music},  {1, -3, 0, host_music, music},     {2, 55, 55, host_sound, sound},
      {2, 101, 100, host_sound, sound},  {4, 1, 15, host_limit, limit},     {4, 0, 0, host_limit, limit},
      {4, -1, 0, host_limit, limit},     {4, 500, 240, host_limit, limit},  {4, 75, 75, host_limit, limit},
      {5, 1, 1, host_fps, fps},          {5, 7, 2, host_fps, fps},          {5, -1, 0, host_fps, fps},
      {6, 1, 2, host_speed, speed},      {6, 2, 2, host_speed, speed},      {6, 25, 10, host_speed, speed},
      {6, 7, 7, host_speed, speed},
  };
}

TEST_F(CommandTest, SettingsBeforeTheStartAreOnlyStored) {
  for (const SettingCase& c : setting_cases()) {
    SetUp();
    EXPECT_EQ(command(c.code, c.value), 0);
    EXPECT_EQ(c.host(runtime()), c.stored) << c.code << " " << c.value;
    // Storing a setting must not bring a player into being.
    EXPECT_EQ(runtime().player(), nullptr);
  }
  // The volumes also reach the mixer at once.
  command(1, 150);
  // Still the runtime of the last table case, which set only the speed, so both volumes read below
  // come from these two commands.
  command(2, -3);
  EXPECT_EQ(mixer_volume(runtime(), true), 100);
  EXPECT_EQ(mixer_volume(runtime(), false), 0);
  // A start passes the stored values to the player.
  command(4, 500);
  const std::vector<std::string> arguments = runtime().start_arguments();
  // The search looks for the flag directly followed by its value and yields the end when the pair
  // is missing. Looking for each string alone would also accept a value that belongs to another
  // flag.
  EXPECT_NE(std::ranges::search(arguments, std::vector<std::string>{"--music-volume", "100"}).begin(),
            arguments.end());
  EXPECT_NE(std::ranges::search(arguments, std::vector<std::string>{"--fps-limit", "240"}).begin(), arguments.end());
}

// Here the player is attached before the command, so one command has to change the host's stored
// value and the game's configuration together.
TEST_F(CommandTest, SettingsReachTheRunningGame) {
  for (const SettingCase& c : setting_cases()) {
    SetUp();
    attach_player(*handle);
    EXPECT_EQ(command(c.code, c.value), 0);
    EXPECT_EQ(c.host(runtime()), c.stored) << c.code << " " << c.value;
    EXPECT_EQ(c.game(runtime()), c.stored) << c.code << " " << c.value;
  }
  attach_player(*handle);
  // Taken after the attach just above, so that the reference belongs to the player now in place.
  player::Ui& ui = runtime().player()->ui();
  command(4, 30);
  // The limit reaches the interface as the time per frame: 30 gives 1,000,000,000 / 30 =
  // 33,333,333 ns by whole-number division. A limit of 0 gives an interval of 0 instead of a
  // division by zero.
  EXPECT_EQ(ui.frame_limit(), std::chrono::nanoseconds(1'000'000'000 / 30));
  command(4, 0);
  EXPECT_EQ(ui.frame_limit(), std::chrono::nanoseconds(0));
  gfx::FpsOverlay& overlay = runtime().player()->game().graphics.fps_overlay;
  command(5, 2);
  EXPECT_TRUE(overlay.visible);
  EXPECT_TRUE(ui.show_fps());
  command(5, 0);
  EXPECT_FALSE(overlay.visible);
}

TEST_F(CommandTest, MuteSetsOrFlipsTheSharedFlag) {
  struct Case {
    std::int32_t value;
    bool muted;
  };
  // The cases share one runtime and build on each other, so their order matters. A negative value
  // flips the flag, zero clears it and a positive one sets it: from unmuted, -1 mutes, -1 unmutes,
  // 5 mutes, a second 5 changes nothing, 0 unmutes and -7 mutes.
  const std::vector<Case> cases = {{-1, true}, {-1, false}, {5, true}, {5, true}, {0, false}, {-7, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(command(3, c.value), 0);
    EXPECT_EQ(runtime().audio().muted(), c.muted) << c.value;
  }
}

TEST_F(CommandTest, FastForwardModePressesItsKeyAndSetsTheSpeed) {
  // Without a player the mode is stored all the same, though there is no key to press yet.
  EXPECT_EQ(command(7, 1), 0);
  EXPECT_EQ(runtime().display().fast_forward_mode(), 1);
  attach_player(*handle);
  runtime::GameState& game = runtime().player()->game();
  // The two modifiers differ, so the clock speed tells which one was applied.
  game.user_config.input.speed_modifier_a.set(4);
  game.user_config.input.speed_modifier_b.set(2);
  struct Case {
    std::int32_t value;
    std::int32_t mode;
    std::uint8_t key_a;
    std::uint8_t key_b;
    float speed;
  };
  // Negative values become mode 0 and values above 2 become mode 2. Going from 1 straight to 5
  // also shows that F is let go when G is pressed, since both modes share one game.
  const std::vector<Case> cases = {
      {1, 1, 1, 0, 4.0f}, {5, 2, 0, 1, 2.0f}, {-1, 0, 0, 0, 1.0f}, {2, 2, 0, 1, 2.0f}, {0, 0, 0, 0, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(command(7, c.value), 0);
    EXPECT_EQ(runtime().display().fast_forward_mode(), c.mode) << c.value;
    // No tick runs between the command and these checks, so the keys and the clock speed have to
    // change within the command itself.
    EXPECT_EQ(game.input.host_raw[kKeyF], c.key_a) << c.value;
    EXPECT_EQ(game.input.host_raw[kKeyG], c.key_b) << c.value;
    EXPECT_EQ(game.clock.speed, c.speed) << c.value;
  }
}

TEST_F(CommandTest, FailuresAndTheirTexts) {
  struct Case {
    std::int32_t code;
    std::int32_t value;
    const char* text;  // null: none of its own
  };
  // Slots 0 and 10000 are refused for their number, while slot 1 gets as far as the missing start,
  // so the number is checked first. Codes 8 and 9 need a player, and 15, 0 and -1 name no command;
  // these fail without a text.
  const std::vector<Case> cases = {
      {10, 0, "Invalid save slot: 0"},   {10, 10000, "Invalid save slot: 10000"},
      {11, 0, "Invalid load slot: 0"},   {11, 10000, "Invalid load slot: 10000"},
      {11, -5, "Invalid load slot: -5"}, {10, 1, "Runtime not started"},
      {11, 1, "Runtime not started"},    {8, 0, nullptr},
      {9, 0, nullptr},                   {15, 0, nullptr},
      {0, 0, nullptr},                   {-1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    runtime().set_error("earlier");
    // Read after the planted error, so that one cannot enter the difference checked below.
    const std::uint64_t errors_before = status().errors;
    EXPECT_EQ(command(c.code, c.value), -1) << c.code;
    // Without a text of its own the host reads the runtime's last one.
    EXPECT_STREQ(qmcorvalen_last_error(nullptr), c.text != nullptr ? c.text : "earlier") << c.code;
    // A refusal without a text leaves the error count alone, so the count and the text change
    // together.
    EXPECT_EQ(status().errors - errors_before, c.text != nullptr ? 1u : 0u) << c.code;
  }
  EXPECT_EQ(qmcorvalen_command(nullptr, 1, 50), -1);
}

// The generation counts requests, so two commands give 2 although no frame has been presented.
TEST_F(CommandTest, ScreenshotBeforeTheStartStillCounts) {
  EXPECT_EQ(command(12, 0), 0);
  EXPECT_EQ(command(12, 0), 0);
  EXPECT_EQ(status().screenshot_generation, 2u);
  EXPECT_EQ(status().frame_generation, 0u);
}

TEST_F(CommandTest, SettingsScreenIsPushedOnce) {
  attach_player(*handle);
  player::SceneStack& scenes = runtime().player()->scenes();
  // The attached player may already hold scenes, so the checks compare with this depth instead of
  // a fixed number.
  const std::size_t below = scenes.size();
  EXPECT_EQ(command(8, 0), 0);
  ASSERT_EQ(scenes.size(), below + 1);
  EXPECT_EQ(scenes.top()->scene_type(), SceneType::Settings);
  // With the settings scene already on top the command still reports success but adds nothing.
  EXPECT_EQ(command(8, 0), 0);
  EXPECT_EQ(scenes.size(), below + 1);
}

// Any value but zero turns test play on, negative ones included: 3 and -1 both set it and 0 clears
// it.
TEST_F(CommandTest, TestPlayIsStoredAndApplied) {
  EXPECT_EQ(command(14, 3), 0);
  EXPECT_TRUE(runtime().settings().test_play);
  attach_player(*handle);
  EXPECT_EQ(command(14, 0), 0);
  EXPECT_FALSE(runtime().settings().test_play);
  EXPECT_FALSE(runtime().player()->game().test_play);
  EXPECT_EQ(command(14, -1), 0);
  EXPECT_TRUE(runtime().player()->game().test_play);
}

TEST_F(CommandTest, FlushAndStopWriteTheRecording) {
  EXPECT_EQ(qmcorvalen_flush(nullptr), -1);
  // With no player there is nothing to write, and that counts as success; only the null handle is
  // an error.
  EXPECT_EQ(qmcorvalen_flush(handle.get()), 0);
  const std::string recording = folder / "input.log";
  attach_player(*handle, {"--record-input", recording});
  qmcorvalen_set_key(handle.get(), 20, 1);
  ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  EXPECT_EQ(qmcorvalen_flush(handle.get()), 0);
  const auto flushed = corvalen::test::read_whole_file(recording);
  ASSERT_TRUE(flushed.has_value());
  // The file must equal the text held in memory at this moment, so no tick may come between the
  // flush and this comparison.
  EXPECT_EQ(std::string(flushed->begin(), flushed->end()), runtime().player()->game().input.recording_text());

  // One more step lengthens the recording after the flush. Without it the stop could write nothing
  // and the size check could not tell.
  ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  qmcorvalen_stop(handle.get());
  const auto stopped = corvalen::test::read_whole_file(recording);
  ASSERT_TRUE(stopped.has_value());
  EXPECT_GT(stopped->size(), flushed->size());
  // Written through a temporary file that replaced the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(CommandTest, APoisonedRuntimeRefusesWithoutATextOfItsOwn) {
  attach_player(*handle);
  // The exception must not cross the C interface: the tick turns it into -1 and a general text
  // that leaves out "step failed".
  runtime().set_step_hook([] { throw std::runtime_error("step failed"); });
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
  EXPECT_EQ(command(1, 50), -1);
  // Slot 0 would normally set "Invalid save slot: 0". The text checked below is still the tick's,
  // so the poisoned state is tested before the slot number.
  EXPECT_EQ(command(10, 0), -1);
  EXPECT_EQ(qmcorvalen_flush(handle.get()), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_tick: internal error");
  // The stop still silences the audio thread.
  qmcorvalen_stop(handle.get());
  EXPECT_TRUE(runtime().audio().paused());
  EXPECT_TRUE(runtime().running());
}

// The demo game started on its start map.
class DemoCommandTest : public CommandTest {
 protected:
  // Replaces the base setup instead of extending it, because the demo needs its own game folder
  // and a real start. A fatal failure here keeps the test body from running.
  void SetUp() override {
    RuntimeConfig config = make_config(demo.c_str(), save_root.c_str());
    config.new_game = 1;
    config.seed = 1;
    handle = create(config);
    ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
    // The tests rely on these steps: the map scene is up afterwards, and the stop test expects at
    // least 10 map frames.
    tick(10);
  }
  // A failed assertion leaves only this helper, not the test that called it.
  void tick(int count) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  }
  std::int32_t scene_type() { return status().scene_type; }

  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
};

TEST_F(DemoCommandTest, SaveThenLoadASlot) {
  ASSERT_EQ(scene_type(), static_cast<std::int32_t>(SceneType::Map));
  EXPECT_EQ(command(10, 1), 0) << qmcorvalen_last_error(nullptr);
  // The slot number is padded to two digits, so 1 becomes Save01, while 123 needs no padding and
  // becomes Save123.
  EXPECT_TRUE(std::filesystem::is_regular_file(save_root + "/Save01.lsd"));
  EXPECT_EQ(count_save_files(save_root), 1u);
  EXPECT_EQ(status().save_generation, 1u);
  // The tick does not count the host's save a second time.
  tick(2);
  EXPECT_EQ(status().save_generation, 1u);

  // The return to the title is carried out by the following steps, hence the ticks before the
  // scene is checked.
  EXPECT_EQ(command(9, 0), 0);
  tick(2);
  ASSERT_EQ(scene_type(), static_cast<std::int32_t>(SceneType::Title));
  // Read after the title's ticks, with none run after the load, so a higher number can come only
  // from the load itself.
  const std::uint64_t generation = status().frame_generation;
  EXPECT_EQ(command(11, 1), 0) << qmcorvalen_last_error(nullptr);
  EXPECT_EQ(scene_type(), static_cast<std::int32_t>(SceneType::Map));
  // The loaded map is presented at once.
  EXPECT_GT(status().frame_generation, generation);
  const gfx::Bitmap& bitmap = runtime().player()->game().graphics.frame;
  std::vector<std::uint8_t> expected(bitmap.pixels().size() * 4);
  std::memcpy(expected.data(), bitmap.pixels().data(), expected.size());
  // Every fourth byte from index 3 is the alpha, which the host's frame holds at 255 whatever the
  // game's bitmap has there. The other three bytes must match unchanged.
  for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  EXPECT_EQ(runtime().frame().rgba(), expected);
}

TEST_F(DemoCommandTest, ALoadWithoutItsFileFailsAndTheGamePlaysOn) {
  const RuntimeStatus before = status();
  EXPECT_EQ(command(11, 123), -1);
  // Only the beginning is compared, since the reason after the colon depends on what went wrong.
  EXPECT_TRUE(std::string(qmcorvalen_last_error(nullptr)).starts_with("Load slot 123 (Save123.lsd) failed: "))
      << qmcorvalen_last_error(nullptr);
  EXPECT_EQ(status().errors, before.errors + 1);
  EXPECT_EQ(scene_type(), static_cast<std::int32_t>(SceneType::Map));
  tick(1);
}

TEST_F(DemoCommandTest, ASaveOutsideAGameFails) {
  EXPECT_EQ(command(9, 0), 0);
  tick(2);
  ASSERT_EQ(scene_type(), static_cast<std::int32_t>(SceneType::Title));
  // Slot 3 is a valid number and the runtime is started, so the failure comes from the attempt to
  // save on the title.
  EXPECT_EQ(command(10, 3), -1);
  EXPECT_TRUE(std::string(qmcorvalen_last_error(nullptr)).starts_with("Save slot 3 failed: "))
      << qmcorvalen_last_error(nullptr);
  EXPECT_EQ(status().save_generation, 0u);
  EXPECT_EQ(count_save_files(save_root), 0u);
}

TEST_F(DemoCommandTest, StopEndsTheGameUntilANewStart) {
  qmcorvalen_stop(handle.get());
  EXPECT_TRUE(runtime().audio().paused());
  // A stopped runtime answers 0, which sets it apart from the -1 of a failed step.
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 0);
  EXPECT_EQ(status().running, 0);
  EXPECT_GE(status().map_frames, 10u);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  // A new game on a new player: no frame of the old one counted.
  EXPECT_EQ(status().map_frames, 0u);
  EXPECT_EQ(status().running, 1);
  EXPECT_FALSE(runtime().audio().paused());
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  qmcorvalen_stop(nullptr);
}

// A tone that counts how often one was decoded.
int tone_decodes = 0;

class CountingTone final : public corvalen::test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  // Counts before handing on to the real decoder, so a failed open would count too.
  audio::AudioResult<void> open(audio::Bytes data) override {
    ++tone_decodes;
    return ToneDecoder::open(std::move(data));
  }
};

const audio::DecoderFactory& counting_factory() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for the audio that uses it.
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    made.register_kind(audio::AudioKind::Riff,
                       {[](std::string_view type, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> { return std::make_unique<CountingTone>(type); },
                        "wav", false});
    return made;
  }();
  return factory;
}

TEST(RefreshCachesTest, CachedSoundsAndImagesDecodeAgain) {
  RuntimeSettings settings;
  settings.game_root = "g";
  settings.save_root = "s";
  HostRuntime runtime(settings, SharedAudio(audio::AudioSettings{}, 44100, counting_factory()), nullptr, nullptr);
  const audio::Bytes tone = corvalen::test::tone_file({.format = {}, .frames = 100, .frequency = 440});
  // Each call plays the same data under the same name, so a second call can be served from the
  // cache.
  const auto play = [&] {
    runtime.audio().with_mixer([&](audio::Mixer& mixer) { mixer.play_se(tone, "tone", 100, 100, 50); });
  };
  // The counter is global and keeps its value between runs in one process, so it is cleared first.
  tone_decodes = 0;
  play();
  play();
  EXPECT_EQ(tone_decodes, 1);
  // This first refresh runs without a player, so the sounds must be dropped even when there is no
  // image cache to clear.
  EXPECT_EQ(run_command(runtime, 13, 0), 0);
  play();
  EXPECT_EQ(tone_decodes, 2);

  const std::vector<std::string> args = {"corvalen-player", "--headless"};
  runtime.run_player(player::Player::from_args(args, std::make_unique<corvalen::test::FakeClock>()));
  gfx::ImageCache& images = runtime.player()->game().graphics.image_cache;
  images.store("picture", false, std::make_shared<gfx::Bitmap>(*gfx::Bitmap::create_filled(8, 8, 0xFF000000u)));
  // Makes sure the picture really takes up memory; with an empty cache the zero below would prove
  // nothing.
  ASSERT_GT(images.resident_bytes(), 0u);
  EXPECT_EQ(run_command(runtime, 13, 0), 0);
  EXPECT_EQ(images.resident_bytes(), 0u);
}

}  // namespace
}  // namespace corvalen::ios::test
