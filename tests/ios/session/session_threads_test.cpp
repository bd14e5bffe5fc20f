// A session driven as the host drives it: the game thread ticks, feeds
// input and changes the mute settings while the audio thread pulls, and
// the session is destroyed while a pull is inside. Run under
// ThreadSanitizer by scripts/tsan.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ios/session/session_fixture.hpp"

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

}  // namespace
}  // namespace corvalen::ios::test
