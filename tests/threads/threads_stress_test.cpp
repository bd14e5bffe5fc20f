// The host's three threads on one handle, as an app drives them: the game
// thread ticks the demo with input and pauses, the audio thread pulls a
// playing tone, a UI thread reads the status and the frame; then the game
// thread destroys the handle while a render is inside. Run under
// ThreadSanitizer by scripts/tsan (the "threads" label) and under
// AddressSanitizer with the other tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "ios/c_api/audio_api.hpp"
#include "ios/c_api/runtime_api.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {
namespace {

using runtime::InputButton;
using runtime::RawKey;

constexpr std::uint32_t kRate = 44100;
constexpr std::int32_t kTicks = 3000;
constexpr std::int32_t kBlockFrames = 256;
// The audio and UI threads leave the game thread room between their calls,
// as a real host does (a block lasts 5.8 ms, a display frame 16.7 ms): a
// tight loop would take the mutexes back before the waiting game thread
// wakes, and starve it.
constexpr std::chrono::microseconds kAudioPace{500};
constexpr std::chrono::microseconds kUiPace{2000};

// Armed with the handle's audio, the next fill holds its render until that
// audio is paused, the first thing destroy does to it.
struct RenderHold {
  std::atomic<const SharedAudio*> armed{nullptr};
  std::atomic<bool> held{false};
};
RenderHold hold;

class HoldingToneDecoder final : public corvalen::test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  std::int32_t fill(std::span<std::uint8_t> out) override {
    if (const SharedAudio* audio = hold.armed.exchange(nullptr)) {
      hold.held.store(true);
      while (!audio->paused()) std::this_thread::yield();
    }
    return ToneDecoder::fill(out);
  }
};

const audio::DecoderFactory& holding_tone_factory() {
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    made.register_kind(audio::AudioKind::Riff,
                       {[](std::string_view type_name, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
                          return std::make_unique<HoldingToneDecoder>(type_name);
                        },
                        "wav", false});
    return made;
  }();
  return factory;
}

std::int32_t key(RawKey k) { return static_cast<std::int32_t>(k); }
std::int32_t button(InputButton b) { return static_cast<std::int32_t>(b); }

// Tick i's input, the same on every run. Nothing here chooses a title
// command, so the game runs to the end: arrows move the cursor, the
// screenshot button counts, the pointer and touch keys mean nothing to the
// demo, and the game pauses for 10 ticks in every 250.
struct Script {
  static bool paused_at(std::int32_t i) { return i % 250 >= 200 && i % 250 < 210; }
  static bool screenshot_at(std::int32_t i) { return i % 100 == 50; }

  static void feed(RuntimeHandle* handle, std::int32_t i) {
    if (i % 250 == 200) qmcorvalen_set_paused(handle, 1);
    if (i % 250 == 210) qmcorvalen_set_paused(handle, 0);
    if (i % 40 < 2) qmcorvalen_set_key(handle, key(RawKey::DOWN), i % 40 == 0);
    if (i % 40 == 20 || i % 40 == 21) qmcorvalen_set_key(handle, key(RawKey::UP), i % 40 == 20);
    if (screenshot_at(i) || screenshot_at(i - 1)) {
      qmcorvalen_set_button(handle, button(InputButton::TAKE_SCREENSHOT), screenshot_at(i));
    }
    if (i % 30 == 15 || i % 30 == 16) qmcorvalen_set_button(handle, button(InputButton::SHIFT), i % 30 == 15);
    const std::int32_t x = i % 320;
    const std::int32_t y = (i * 7) % 240;
    switch (i % 60) {
      case 5: qmcorvalen_pointer(handle, 1, x, y, 1); break;
      case 7: qmcorvalen_pointer(handle, 2, x, y, 0); break;
      case 30: qmcorvalen_pointer(handle, 1, x, y, 2); break;
      case 31: qmcorvalen_pointer(handle, 3, x, y, 0); break;
      default: qmcorvalen_pointer(handle, 0, x, y, 0); break;
    }
    if (i % 90 >= 10 && i % 90 < 13) qmcorvalen_touch(handle, static_cast<std::uint32_t>(i % 90 - 10), x, y, 1);
    if (i % 45 == 0) qmcorvalen_wheel(handle, 1);
    if (i % 45 == 22) qmcorvalen_wheel(handle, -1);
    if (i % 500 == 499) qmcorvalen_clear_input(handle);
  }
};

class HostThreadsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    hold.armed.store(nullptr);
    hold.held.store(false);
  }

  RuntimeHandle* start_demo() {
    const std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
    RuntimeConfig config = make_config(demo.c_str(), save_root.c_str());
    config.startup_logos = 0;
    config.seed = 1;
    config.output_sample_rate = static_cast<std::int32_t>(kRate);
    RuntimeHandle* handle = create_runtime(
        &config, nullptr, nullptr, [] { return std::make_unique<corvalen::test::FakeClock>(); },
        holding_tone_factory());
    if (handle != nullptr && qmcorvalen_start(handle) != 0) {
      ADD_FAILURE() << qmcorvalen_last_error(nullptr);
      qmcorvalen_destroy(handle);
      return nullptr;
    }
    return handle;
  }

  // Plays the tone when the game has stopped the music: before every step
  // (on the game thread, under the runtime mutex) and when no call is in
  // flight.
  static void play_tone_unless_playing(HostRuntime& runtime) {
    audio::AudioService& audio = *runtime.player()->game().audio;
    if (audio.is_bgm_playing()) return;
    audio.play_bgm(corvalen::test::tone_file({.format = {}, .frames = 0, .frequency = 440}), "tone", 100, 100, 0, 50);
  }
};

// What the UI thread saw.
struct Reads {
  std::int32_t count = 0;
  std::int32_t failures = 0;
  std::int32_t steps_went_back = 0;
  std::int32_t generation_went_back = 0;
  std::int32_t translucent_frames = 0;
};

bool opaque(std::span<const std::uint8_t> rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

Reads read_until(RuntimeHandle* handle, const std::atomic<bool>& done) {
  Reads reads;
  RuntimeStatus last{};
  std::vector<std::uint8_t> copy;
  while (!done.load()) {
    ++reads.count;
    RuntimeStatus status{};
    if (qmcorvalen_get_status(handle, &status) != 0 || status.width <= 0 || status.height <= 0) {
      ++reads.failures;
      continue;
    }
    reads.steps_went_back += status.steps < last.steps;
    reads.generation_went_back += status.frame_generation < last.frame_generation;
    last = status;

    copy.resize(static_cast<std::size_t>(status.width) * static_cast<std::size_t>(status.height) * 4);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (qmcorvalen_copy_frame(handle, copy.data(), copy.size(), &width, &height) != 1 || width != status.width ||
        height != status.height) {
      ++reads.failures;
      continue;
    }
    reads.translucent_frames += !opaque(copy);

    std::int32_t stride = 0;
    const std::uint8_t* bytes = qmcorvalen_frame_pointer(handle, &width, &height, &stride);
    if (bytes == nullptr || width != status.width || height != status.height || stride != width * 4) {
      ++reads.failures;
      continue;
    }
    reads.translucent_frames += !opaque(std::span(bytes, copy.size()));
    std::this_thread::sleep_for(kUiPace);
  }
  return reads;
}

TEST_F(HostThreadsTest, TickRenderAndReadTogetherThenDestroyDuringARender) {
  RuntimeHandle* handle = start_demo();
  ASSERT_NE(handle, nullptr);
  HostRuntime& runtime = runtime_of(*handle);
  runtime.set_step_hook([&runtime] { play_tone_unless_playing(runtime); });
  SharedAudio* shared = shared_audio_of(handle);

  std::latch begin(3);
  std::atomic<bool> ticks_done{false};
  std::atomic<bool> stop_rendering{false};
  std::int32_t renders = 0;
  std::int32_t short_renders = 0;
  std::atomic<std::int32_t> last_render{0};
  std::thread audio_thread([&] {
    std::array<std::int16_t, kBlockFrames * 2> out{};
    begin.arrive_and_wait();
    while (!stop_rendering.load()) {
      const std::int32_t written = qmcorvalen_render_audio(shared, out.data(), kBlockFrames);
      ++renders;
      short_renders += written != kBlockFrames;
      last_render.store(written);
      std::this_thread::sleep_for(kAudioPace);
    }
  });
  Reads reads;
  std::thread ui_thread([&] {
    begin.arrive_and_wait();
    reads = read_until(handle, ticks_done);
  });

  begin.arrive_and_wait();
  std::int32_t failed_ticks = 0;
  std::uint64_t stepping_ticks = 0;
  std::uint64_t screenshots = 0;
  for (std::int32_t i = 0; i < kTicks; ++i) {
    Script::feed(handle, i);
    failed_ticks += qmcorvalen_tick(handle, 1.0 / 60) != 1;
    stepping_ticks += !Script::paused_at(i);
    screenshots += Script::screenshot_at(i);
  }
  ticks_done.store(true);
  ui_thread.join();

  EXPECT_EQ(failed_ticks, 0);
  RuntimeStatus status{};
  ASSERT_EQ(qmcorvalen_get_status(handle, &status), 0);
  EXPECT_EQ(status.running, 1);
  EXPECT_EQ(status.paused, 0);
  // One step for every tick of 1/60 s outside the pauses, and every
  // screenshot press seen by exactly one step.
  EXPECT_EQ(status.steps, stepping_ticks);
  EXPECT_EQ(status.screenshot_generation, screenshots);
  EXPECT_GT(status.frame_generation, 1u);
  EXPECT_GT(reads.count, 0);
  EXPECT_EQ(reads.failures, 0);
  EXPECT_EQ(reads.steps_went_back, 0);
  EXPECT_EQ(reads.generation_went_back, 0);
  EXPECT_EQ(reads.translucent_frames, 0);
  EXPECT_GT(shared->audible_frames(), 0u);

  // The next fill holds its render until destroy has begun; the audio
  // thread starts no render after that.
  play_tone_unless_playing(runtime);
  hold.armed.store(shared);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!hold.held.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(hold.held.load()) << "no render reached the tone";
  stop_rendering.store(true);
  qmcorvalen_destroy(handle);
  audio_thread.join();
  EXPECT_EQ(last_render.load(), kBlockFrames);
  EXPECT_GT(renders, 0);
  EXPECT_EQ(short_renders, 0);
}

}  // namespace
}  // namespace corvalen::ios::test
