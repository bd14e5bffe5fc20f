/*
 * Checks the C interface of a runtime handle from creation to destruction: refused and repaired
 * settings, the frame and status before a start, failing calls and the work left to destroy. A
 * test creates a handle, calls the C functions on it and compares the answers, often with the text
 * from qmcorvalen_last_error. Called with a null handle, that function gives the last text of the
 * interface itself; called with a handle, it gives the text of that runtime. Tests that need a
 * running runtime call attach_player first, so they need no game folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ios/c_api/runtime_fixture.hpp"

namespace corvalen::ios::test {
namespace {

TEST_F(RuntimeTest, CreateRefusesMissingTexts) {
  struct Case {
    const char* game;
    const char* save;
    const char* text;
  };
  const std::vector<Case> cases = {
      {nullptr, "s", "qmcorvalen_create: game_root is NULL or empty"},
      {"", "s", "qmcorvalen_create: game_root is NULL or empty"},
      {"g", nullptr, "qmcorvalen_create: save_root is NULL or empty"},
      {"g", "", "qmcorvalen_create: save_root is NULL or empty"},
  };
  EXPECT_EQ(qmcorvalen_create(nullptr, nullptr, nullptr), nullptr);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_create: config pointer is NULL");
  for (const Case& c : cases) {
    RuntimeConfig config = make_config(c.game, c.save);
    EXPECT_EQ(qmcorvalen_create(&config, nullptr, nullptr), nullptr);
    EXPECT_STREQ(qmcorvalen_last_error(nullptr), c.text);
  }
  HandlePtr handle = create(make_config("g", "s"));
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "");
}

TEST_F(RuntimeTest, CreateClampsNumbersAndRepairsTexts) {
  struct Case {
    std::int32_t given_speed, speed;
    std::int32_t given_volume, volume;
    std::int32_t given_rate, mixer_rate, rate;
  };
  // Speeds: 0 becomes 3, 1 becomes 2, 11 is cut to 10 and 7 stays. Volumes are held in 0 to 100. A
  // rate of 4000 is raised to 8000 for the mixer alone while output_rate still tells 4000; 0 and
  // -3 both give the mixer 44100 and read back as 0.
  const std::vector<Case> cases = {
      {0, 3, -5, 0, 4000, 8000, 4000},
      {1, 2, 250, 100, 0, 44100, 0},
      {11, 10, 40, 40, 48000, 48000, 48000},
      {7, 7, 100, 100, -3, 44100, 0},
  };
  for (const Case& c : cases) {
    RuntimeConfig config = make_config("\xff game", "save");
    config.fast_forward_speed = c.given_speed;
    config.music_volume = c.given_volume;
    config.output_sample_rate = c.given_rate;
    HandlePtr handle = create(config);
    HostRuntime& runtime = runtime_of(*handle);
    // The byte 0xFF is not valid UTF-8, so it is replaced by U+FFFD, whose three bytes are EF BF
    // BD.
    EXPECT_EQ(runtime.settings().game_root, "\xEF\xBF\xBD game");
    EXPECT_EQ(runtime.display().fast_forward_speed(), c.speed);
    EXPECT_EQ(runtime.settings().music_volume, c.volume);
    runtime.audio().with_mixer([&](audio::Mixer& mixer) {
      EXPECT_EQ(mixer.settings.music_volume, c.volume);
      EXPECT_EQ(mixer.output.rate, static_cast<std::uint32_t>(c.mixer_rate));
    });
    EXPECT_EQ(runtime.audio().output_rate(), static_cast<std::uint32_t>(c.rate));
  }
}

TEST_F(RuntimeTest, FrameBeforeStartIsOpaqueBlackOfTheChosenWidth) {
  RuntimeConfig config = make_config("g", "s");
  config.game_resolution = 2;
  HandlePtr handle = create(config);
  std::vector<std::uint8_t> bytes(560 * 240 * 4);
  std::int32_t width = 0;
  std::int32_t height = 0;
  // One byte short of 560 * 240 * 4 = 537600 gives -2, yet the width and height are still written,
  // so a caller can size its buffer and ask again.
  EXPECT_EQ(qmcorvalen_copy_frame(handle.get(), bytes.data(), bytes.size() - 1, &width, &height), -2);
  EXPECT_EQ(width, 560);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(qmcorvalen_copy_frame(handle.get(), bytes.data(), bytes.size(), nullptr, nullptr), 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], i % 4 == 3 ? 255 : 0) << i;

  std::int32_t stride = 0;
  const std::uint8_t* first = qmcorvalen_frame_pointer(handle.get(), &width, &height, &stride);
  EXPECT_EQ(stride, 560 * 4);
  EXPECT_EQ(qmcorvalen_frame_pointer(handle.get(), nullptr, nullptr, nullptr), first);
  EXPECT_EQ(qmcorvalen_copy_frame(nullptr, bytes.data(), bytes.size(), nullptr, nullptr), 0);
  EXPECT_EQ(qmcorvalen_frame_pointer(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(RuntimeTest, StatusBeforeStart) {
  struct Case {
    std::int32_t resolution, limit, width, frame_rate;
  };
  // Resolution 7 falls back to the 320 of resolution 0, and a limit of 0 or -4 reports 60 frames.
  for (const Case& c : std::vector<Case>{{0, 0, 320, 60}, {1, 30, 416, 30}, {7, -4, 320, 60}}) {
    RuntimeConfig config = make_config("g", "s");
    config.game_resolution = c.resolution;
    config.fps_limit = c.limit;
    HandlePtr handle = create(config);
    RuntimeStatus status;
    // Filled with a non-zero pattern so that a field the call leaves unwritten cannot pass as 0.
    std::memset(&status, 0x5A, sizeof(status));
    ASSERT_EQ(qmcorvalen_get_status(handle.get(), &status), 0);
    EXPECT_EQ(status.width, c.width);
    EXPECT_EQ(status.height, 240);
    EXPECT_EQ(status.running, 0);
    EXPECT_EQ(status.paused, 0);
    EXPECT_EQ(status.frame_rate, c.frame_rate);
    EXPECT_EQ(status.scene_type, 0);
    EXPECT_EQ(status.steps, 0u);
    EXPECT_EQ(status.map_frames, 0u);
    EXPECT_EQ(qmcorvalen_get_status(handle.get(), nullptr), -1);
  }
}

TEST_F(RuntimeTest, NullHandles) {
  EXPECT_EQ(qmcorvalen_tick(nullptr, 0.1), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_tick: runtime is NULL");
  RuntimeStatus status{};
  EXPECT_EQ(qmcorvalen_get_status(nullptr, &status), -1);
  // A null handle makes get_status fail without a text of its own: the one from the tick is still
  // there.
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_tick: runtime is NULL");
  EXPECT_EQ(qmcorvalen_start(nullptr), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_start: runtime is NULL");
  qmcorvalen_destroy(nullptr);
  qmcorvalen_set_key(nullptr, 4, 1);
  qmcorvalen_set_paused(nullptr, 1);
}

TEST_F(RuntimeTest, RuntimeErrorTextsAreHandedOutWithoutNul) {
  HandlePtr handle = create(make_config("g", "s"));
  runtime_of(*handle).set_error(std::string("bad\0text", 8));
  EXPECT_STREQ(qmcorvalen_last_error(handle.get()), "bad text");
  EXPECT_EQ(runtime_of(*handle).log_ring().last_error, std::string("bad\0text", 8));
}

TEST_F(RuntimeTest, TickBeforeStartAndAfterAFailedStart) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
  EXPECT_EQ(qmcorvalen_start(handle.get()), -1);
  EXPECT_EQ(std::string(qmcorvalen_last_error(nullptr)), "Game root does not exist: " + game_root);
  RuntimeStatus status{};
  ASSERT_EQ(qmcorvalen_get_status(handle.get(), &status), 0);
  // Two calls have failed by now, but the count is 1: the tick before the start and the failed
  // start do not both add to it.
  EXPECT_EQ(status.errors, 1u);
  EXPECT_EQ(status.running, 0);
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
}

TEST_F(RuntimeTest, AStepThatThrowsPoisonsTheRuntime) {
  HandlePtr handle = create(make_config("g", "s"));
  attach_player(*handle);
  // The exception must not cross the C interface, so the first tick turns it into -1 and an
  // internal error. It leaves the mutex poisoned, and from then on tick and start fail with a text
  // that says so.
  runtime_of(*handle).set_step_hook([] { throw std::runtime_error("step failed"); });
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_tick: internal error");
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_tick: runtime mutex poisoned");
  EXPECT_EQ(qmcorvalen_start(handle.get()), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_start: runtime mutex poisoned");
  RuntimeStatus status{};
  EXPECT_EQ(qmcorvalen_get_status(handle.get(), &status), -1);
  EXPECT_EQ(qmcorvalen_copy_frame(handle.get(), nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(qmcorvalen_frame_pointer(handle.get(), nullptr, nullptr, nullptr), nullptr);
  // Destroy still closes the audio the audio thread may hold, and frees the
  // handle (the leak check sees it).
  const SharedAudio audio = *shared_audio_of(handle.get());
  // `audio` is a copy taken while the handle lived, so it can still be asked after the destroy.
  handle.reset();
  EXPECT_TRUE(audio.paused());
  EXPECT_TRUE(audio.closing());
}

TEST_F(RuntimeTest, DestroyWritesTheInputRecording) {
  const std::string recording = folder / "input.log";
  HandlePtr handle = create(make_config("g", "s"));
  attach_player(*handle, {"--record-input", recording});
  qmcorvalen_tick(handle.get(), 1.0 / 60);
  handle.reset();
  std::ifstream file(recording);
  std::string first_line;
  ASSERT_TRUE(std::getline(file, first_line));
  EXPECT_EQ(first_line.substr(0, 2), "H ");
}

struct ReentryProbe {
  RuntimeHandle* handle = nullptr;
  std::vector<std::int32_t> answers;
  std::string text;
};

void tick_from_callback(void* user, std::int32_t, const char*) {
  auto* probe = static_cast<ReentryProbe*>(user);
  probe->answers.push_back(qmcorvalen_tick(probe->handle, 1.0 / 60));
  probe->text = qmcorvalen_last_error(nullptr);
}

TEST_F(RuntimeTest, ALogCallbackCallingBackFailsAtOnce) {
  // Declared before the handle so that it outlives it: the callback holds a pointer to the probe.
  ReentryProbe probe;
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()), tick_from_callback, &probe);
  probe.handle = handle.get();
  EXPECT_EQ(qmcorvalen_start(handle.get()), -1);
  // Exactly one answer: the missing game folder is logged once, and the tick made from that log
  // call is refused instead of waiting for the start that is still under way.
  EXPECT_EQ(probe.answers, std::vector<std::int32_t>{-1});
  EXPECT_EQ(probe.text, "qmcorvalen_tick: re-entrant call from a host callback");
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
}

}  // namespace
}  // namespace corvalen::ios::test
