// The host's audio threads: the audio thread renders while the game thread
// opens, changes and closes the audio, and a warning is logged while
// another thread takes the mixer.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ios/audio/host_audio_fixture.hpp"
#include "ios/c_api/audio_api.hpp"
#include "support/audio/ogg_encoders.hpp"

namespace corvalen::ios::test {
namespace {

// A refused Opus stream played as music and as a sound effect warns once
// each, after the mixer's mutex is released: while the warning is logged,
// another thread takes the mutex at once.
TEST(HostAudioService, ThreadsFindTheMixerFreeWhileAWarningIsLogged) {
  SharedAudio shared{audio::AudioSettings{}, kRate};
  HostAudioService service{shared};
  std::vector<std::string> warnings;
  std::vector<std::future<void>> lockers;
  bool mixer_free = true;
  service.set_log_sink([&](lcf::LogLevel, std::string_view text) {
    warnings.emplace_back(text);
    lockers.push_back(std::async(std::launch::async, [&shared] { shared.with_mixer([](audio::Mixer&) {}); }));
    mixer_free = mixer_free && lockers.back().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  });
  EXPECT_TRUE(service.play_bgm(corvalen::test::refused_opus_stream(50), "music", 100, 100, 0, 50));
  EXPECT_TRUE(service.play_se(corvalen::test::refused_opus_stream(10), "sound", 100, 100, 50));
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(mixer_free);
}

// The new music opens without the mixer's mutex: every block rendered
// while the open runs on the game thread is the old music, none the
// silence of a busy mixer.
TEST_F(HostAudioTest, ThreadsHearTheOldMusicWhileTheNewOneOpens) {
  play_tone();
  std::thread game([&] { EXPECT_TRUE(service.play_bgm(slow_tone(), "slow", 100, 100, 0, 50)); });
  while (!slow_open_running.load()) std::this_thread::yield();
  int during_open = 0;
  int silent_during_open = 0;
  for (bool opening = true; opening;) {
    render(256);
    opening = slow_open_running.load();
    if (!opening) break;
    ++during_open;
    silent_during_open += silent() ? 1 : 0;
  }
  game.join();
  EXPECT_GT(during_open, 10);
  EXPECT_EQ(silent_during_open, 0);
  EXPECT_EQ(service.bgm_type_name(), "midi");
  render(256);
  EXPECT_FALSE(silent()) << "the new music plays";
}

// Run under ThreadSanitizer by scripts/tsan (the "threads" label): the
// audio thread renders while the game thread changes the audio, then a
// third thread closes while a render is inside.
TEST_F(HostAudioTest, ThreadsRenderWhileTheGameChangesAndClosesTheAudio) {
  play_tone();
  std::atomic<std::int32_t> last_result{0};
  std::thread audio([&] {
    std::array<std::int16_t, 512> out{};
    while (!shared.closing()) last_result.store(qmcorvalen_render_audio(&shared, out.data(), 256));
  });
  std::thread game([&] {
    for (std::int32_t i = 0; shared.rendered_frames() < 256 * 300; ++i) {
      service.set_music_volume(i % 101);
      shared.set_muted(i % 3 == 0);
      shared.set_paused(i % 5 == 0);
      service.update();
      std::this_thread::yield();
    }
    shared.set_muted(false);
    shared.set_paused(false);
  });
  game.join();

  // The next fill holds its render until closing has begun.
  probe.hold_until_closing.store(&shared);
  std::thread closer([&] {
    while (!probe.held.load()) std::this_thread::yield();
    EXPECT_EQ(shared.renders_in_flight(), 1u);
    shared.close_and_wait();
    EXPECT_EQ(shared.renders_in_flight(), 0u);
  });
  closer.join();
  audio.join();
  EXPECT_TRUE(shared.paused());
  EXPECT_EQ(last_result.load(), 256);
  std::array<std::int16_t, 4> out{7, 7, 7, 7};
  EXPECT_EQ(shared.render(out.data(), 2), 2);
  EXPECT_EQ(out, (std::array<std::int16_t, 4>{}));
}

}  // namespace
}  // namespace corvalen::ios::test
