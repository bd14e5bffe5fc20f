// A session driven as the host drives it: the game thread ticks, feeds
// input and changes the mute settings while the audio thread pulls, and
// the session is destroyed while a pull is inside. Run under
// ThreadSanitizer by scripts/tsan.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ios/c_api/runtime_api.hpp"
#include "ios/session/session_fixture.hpp"
#include "support/audio/wav.hpp"

namespace corvalen::ios::test {
namespace {

class SessionThreadsTest : public SessionTest {};

TEST_F(SessionThreadsTest, AudioPullsWhileTheGameThreadPlaysAndDestroys) {
  PluginSession* session = demo_session().release();
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(start_session(session), 0);

  std::atomic<bool> playing{true};
  std::atomic<bool> last_render_started{false};
  std::atomic<bool> last_render_done{false};
  std::thread audio([&] {
    std::vector<std::int16_t> samples(2 * 512);
    while (playing.load()) render_session_audio(session, samples.data(), 0, 512);
    // One long pull that the destruction meets inside.
    std::vector<std::int16_t> long_pull(2 * 48000 * 4);
    last_render_started.store(true);
    render_session_audio(session, long_pull.data(), 0, 48000 * 4);
    last_render_done.store(true);
  });

  for (int tick = 0; tick < 60; ++tick) {
    const HostInputEvent key{4, 40, static_cast<std::uint32_t>(tick % 2), 0, 0, 0};
    push_session_input_event(session, &key);
    if (tick % 10 == 0) push_session_text_input(session, "ab");
    (void)run_session_command(session, 3, -1);
    (void)run_session_command(session, 999, tick % 3);
    (void)set_session_option(session, "mute_audio", tick % 2 == 0 ? "on" : "off");
    EXPECT_EQ(tick_session(session, 1.0 / 60), 1);
  }
  playing.store(false);
  while (!last_render_started.load()) std::this_thread::yield();
  while (shared_audio_of(session->runtime)->renders_in_flight() == 0 && !last_render_done.load()) {
    std::this_thread::yield();
  }
  destroy_session(session);
  audio.join();
  EXPECT_TRUE(last_render_done.load());
}

// A second of a 440 Hz sine as a WAV file.
std::vector<std::uint8_t> sine_wav() {
  corvalen::test::WavSound sound{.rate = 48000, .channels = 1, .samples = {}};
  for (int i = 0; i < 48000; ++i) {
    sound.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.141592653589793 * 440.0 * i / 48000.0)));
  }
  return corvalen::test::write_wav(sound);
}

// The visible text and the engine-state report read what the mixer
// publishes, never its mutex: the music pulled meanwhile has no hole.
TEST_F(SessionThreadsTest, ReportsInALoopLeaveTheAudioThreadItsMixer) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  shared_audio_of(session->runtime)->with_mixer([](audio::Mixer& mixer) {
    EXPECT_TRUE(mixer.play_bgm(sine_wav(), "Tone", 100, 100, 0, 50));
  });
  std::atomic<bool> reading{true};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    std::vector<char> source(256), text(4096), state(1 << 20);
    std::uint64_t serial = 0;
    while (reading.load()) {
      get_session_visible_text(session.get(), &serial, source.data(), source.size(), text.data(), text.size());
      copy_session_engine_state(session.get(), state.data(), state.size());
      reads.fetch_add(1);
    }
  });
  while (reads.load() == 0) std::this_thread::yield();
  std::vector<std::int16_t> samples(2 * 256);
  int silent_pulls = 0;
  for (int pull = 0; pull < 400; ++pull) {
    render_session_audio(session.get(), samples.data(), 0, 256);
    silent_pulls += std::ranges::all_of(samples, [](std::int16_t s) { return s == 0; }) ? 1 : 0;
  }
  reading.store(false);
  reader.join();
  EXPECT_GT(reads.load(), 1);
  EXPECT_EQ(silent_pulls, 0);
}

}  // namespace
}  // namespace corvalen::ios::test
