// The host's audio: the render the audio thread pulls, the service the game
// drives, and their meeting on the one mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ios/audio/host_audio_service.hpp"
#include "ios/audio/shared_audio.hpp"
#include "ios/c_api/audio_api.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::ios {
namespace {

using test::ToneSpec;

constexpr std::uint32_t kRate = 44100;

// What the probe decoder saw: the frames of its first fills (a fixed
// record, so the render still allocates nothing), and, when armed, the
// audio whose closing a fill waits for.
struct Probe {
  std::array<std::size_t, 16> fills{};
  std::atomic<std::size_t> fill_count{0};
  std::atomic<const SharedAudio*> hold_until_closing{nullptr};
  std::atomic<bool> held{false};

  std::vector<std::size_t> first_fills() const {
    return {fills.begin(), fills.begin() + static_cast<std::ptrdiff_t>(std::min(fill_count.load(), fills.size()))};
  }
  void reset() {
    fill_count.store(0);
    hold_until_closing.store(nullptr);
    held.store(false);
  }
};
Probe probe;

// An endless tone in the mixer's own format that reports its fills to the
// probe, so the mixer's blocks can be seen.
class ProbeDecoder final : public test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  std::int32_t fill(std::span<std::uint8_t> out) override {
    const std::size_t index = probe.fill_count.fetch_add(1);
    if (index < probe.fills.size()) probe.fills[index] = out.size() / 4;
    if (const SharedAudio* audio = probe.hold_until_closing.load()) {
      probe.held.store(true);
      while (!audio->closing()) std::this_thread::yield();
    }
    return ToneDecoder::fill(out);
  }
};

// Set while a SlowOpenDecoder opens.
std::atomic<bool> slow_open_running{false};

// A tone whose open takes 200 ms, as a SoundFont song's may.
class SlowOpenDecoder final : public test::ToneDecoder {
 public:
  using ToneDecoder::ToneDecoder;
  audio::AudioResult<void> open(audio::Bytes data) override {
    slow_open_running.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    slow_open_running.store(false);
    return ToneDecoder::open(std::move(data));
  }
};

// A tone file sniffed as MIDI, which the probe factory opens slowly.
audio::Bytes slow_tone() {
  audio::Bytes data = test::tone_file(ToneSpec{.format = {}, .frames = 0, .frequency = 660});
  std::copy_n("MThd", 4, data.begin());
  return data;
}

const audio::DecoderFactory& probe_factory() {
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    made.register_kind(audio::AudioKind::Midi,
                       {[](std::string_view type_name, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
                          return std::make_unique<SlowOpenDecoder>(type_name);
                        },
                        "midi", false});
    made.register_kind(audio::AudioKind::Riff,
                       {[](std::string_view type_name, const audio::AudioSettings&, bool,
                           const lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
                          return std::make_unique<ProbeDecoder>(type_name);
                        },
                        "wav", false});
    return made;
  }();
  return factory;
}

audio::Bytes endless_tone() { return test::tone_file(ToneSpec{.format = {}, .frames = 0, .frequency = 440}); }

class HostAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { probe.reset(); }

  void play_tone() { service.play_bgm(endless_tone(), "tone", 100, 100, 0, 50); }
  std::int32_t render(std::int32_t frames) {
    buffer.assign(static_cast<std::size_t>(std::max(frames, 0)) * 2, 7);
    return shared.render(buffer.data(), frames);
  }
  bool silent() const {
    return std::ranges::all_of(buffer, [](std::int16_t s) { return s == 0; });
  }

  SharedAudio shared{audio::AudioSettings{}, kRate, probe_factory()};
  HostAudioService service{shared};
  std::vector<std::int16_t> buffer;
};

TEST_F(HostAudioTest, RefusesEmptyRequestsWithoutWriting) {
  std::array<std::int16_t, 4> out{7, 7, 7, 7};
  EXPECT_EQ(qmcorvalen_render_audio(nullptr, out.data(), 2), 0);
  EXPECT_EQ(qmcorvalen_render_audio(&shared, nullptr, 2), 0);
  for (const std::int32_t frames : {0, -1, -256}) EXPECT_EQ(qmcorvalen_render_audio(&shared, out.data(), frames), 0);
  EXPECT_EQ(out, (std::array<std::int16_t, 4>{7, 7, 7, 7}));
  EXPECT_EQ(shared.rendered_frames(), 0u);
}

TEST_F(HostAudioTest, WithoutOutputRateEveryRenderIsCountedSilence) {
  SharedAudio rateless(audio::AudioSettings{}, 0, probe_factory());
  HostAudioService rateless_service(rateless);
  rateless_service.play_bgm(endless_tone(), "tone", 100, 100, 0, 50);
  std::vector<std::int16_t> out(200, 7);
  EXPECT_EQ(rateless.render(out.data(), 100), 100);
  EXPECT_TRUE(std::ranges::all_of(out, [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(rateless.rendered_frames(), 100u);
  EXPECT_EQ(rateless.audible_frames(), 0u);
  EXPECT_EQ(rateless_service.bgm_ticks(), 0);
}

TEST_F(HostAudioTest, MixesInBlocksOf256AndCountsAudibleFrames) {
  SharedAudio raised(audio::AudioSettings{}, 4000, probe_factory());
  EXPECT_EQ(raised.output_rate(), 4000u);
  raised.with_mixer([](audio::Mixer& mixer) { EXPECT_EQ(mixer.output.rate, SharedAudio::kMinOutputRate); });

  play_tone();
  ASSERT_EQ(render(1000), 1000);
  EXPECT_EQ(probe.first_fills(), (std::vector<std::size_t>{256, 256, 256, 232}));
  std::uint64_t audible = 0;
  for (std::size_t i = 0; i < buffer.size(); i += 2) audible += buffer[i] != 0 || buffer[i + 1] != 0;
  EXPECT_GT(audible, 900u);
  EXPECT_EQ(shared.audible_frames(), audible);
  EXPECT_EQ(shared.rendered_frames(), 1000u);
  // The tone's quarter-period channel offset: the first frame is 0 left,
  // the peak right.
  EXPECT_EQ(buffer[0], 0);
  EXPECT_NEAR(buffer[1], 16383, 2);
}

TEST_F(HostAudioTest, MutedAdvancesTheMusicAndPausedFreezesIt) {
  play_tone();
  shared.set_muted(true);
  render(512);
  EXPECT_TRUE(silent());
  const std::int32_t after_muted = service.bgm_ticks();
  EXPECT_EQ(after_muted, 512);
  EXPECT_EQ(shared.rendered_frames(), 512u);
  EXPECT_EQ(shared.audible_frames(), 0u);

  shared.set_muted(false);
  shared.set_paused(true);
  render(512);
  EXPECT_TRUE(silent());
  EXPECT_EQ(service.bgm_ticks(), after_muted);
  EXPECT_EQ(shared.rendered_frames(), 1024u);

  shared.set_paused(false);
  render(256);
  EXPECT_FALSE(silent());
  EXPECT_EQ(service.bgm_ticks(), after_muted + 256);
}

TEST_F(HostAudioTest, BusyMixerGivesSilenceWithoutWaiting) {
  play_tone();
  // Held by the rendering thread itself, as from a host callback.
  shared.with_mixer([&](audio::Mixer&) { EXPECT_EQ(render(256), 256); });
  EXPECT_TRUE(silent());

  // Held by the game thread.
  std::latch held(1);
  std::latch rendered(1);
  std::thread game([&] {
    shared.with_mixer([&](audio::Mixer&) {
      held.count_down();
      rendered.wait();
    });
  });
  held.wait();
  EXPECT_EQ(render(256), 256);
  rendered.count_down();
  game.join();
  EXPECT_TRUE(silent());
  EXPECT_EQ(service.bgm_ticks(), 0);
  EXPECT_EQ(shared.rendered_frames(), 512u);
}

TEST_F(HostAudioTest, PoisonedMixerSilencesRenderAndNeutralisesTheService) {
  play_tone();
  service.set_music_volume(40);
  EXPECT_THROW(shared.with_mixer([](audio::Mixer&) { throw std::runtime_error("mix failed"); }), std::runtime_error);
  EXPECT_TRUE(shared.mixer_poisoned());
  EXPECT_FALSE(shared.with_mixer([](audio::Mixer&) { FAIL() << "ran under a poisoned mutex"; }));

  render(256);
  EXPECT_TRUE(silent());
  EXPECT_FALSE(service.is_bgm_playing());
  EXPECT_EQ(service.bgm_ticks(), 0);
  EXPECT_EQ(service.music_volume(), 40);
  EXPECT_EQ(service.bgm_type_name(), "wav");
  EXPECT_EQ(shared.last_music_name(), "tone") << "the music texts keep a mutex of their own";
}

TEST_F(HostAudioTest, PlayedOnceIgnoresTheStoppedMusic) {
  // A tone of 300 frames loops within the first render.
  service.play_bgm(test::tone_file(ToneSpec{.format = {}, .frames = 300, .frequency = 440}), "short", 100, 100, 0,
                   50);
  render(512);
  EXPECT_TRUE(service.bgm_played_once());

  // The old decoder, looped, stays in its stopped slot.
  play_tone();
  EXPECT_FALSE(service.bgm_played_once());
  render(512);
  EXPECT_FALSE(service.bgm_played_once());
}

TEST_F(HostAudioTest, ServiceKeepsTheSharedNamesAndVolumes) {
  play_tone();
  service.update();
  EXPECT_EQ(shared.last_music_name(), "tone");
  EXPECT_EQ(shared.current_music_type(), "wav");
  EXPECT_EQ(service.bgm_type_name(), "wav");
  EXPECT_TRUE(service.is_bgm_playing());

  service.set_music_volume(150);
  service.set_sound_volume(-3);
  EXPECT_EQ(service.settings().music_volume, 100);
  EXPECT_EQ(service.music_volume(), 100);
  EXPECT_EQ(service.sound_volume(), 0);

  service.play_se_data(endless_tone(), lcf::Sound{.name = "(OFF)"});
  shared.with_mixer([](const audio::Mixer& mixer) {
    EXPECT_TRUE(std::ranges::all_of(mixer.sound_slots, [](const audio::SoundSlot& s) { return !s.decoder; }));
  });
  service.play_bgm_data(endless_tone(), lcf::Music{.name = "(OFF)"});
  EXPECT_FALSE(service.is_bgm_playing());
  EXPECT_EQ(shared.last_music_name(), "");
  EXPECT_EQ(shared.current_music_type(), "");
  EXPECT_EQ(service.bgm_type_name(), "");
}

TEST_F(HostAudioTest, RenderAllocatesAndFreesNothing) {
  play_tone();
  render(256);  // the first block opens the sources
  buffer.assign(2048, 0);
  const test::AllocationCounter counter;
  for (int i = 0; i < 8; ++i) qmcorvalen_render_audio(&shared, buffer.data(), 1000);
  EXPECT_EQ(counter.allocations(), 0u);
  EXPECT_EQ(counter.frees(), 0u);
  EXPECT_FALSE(silent());
}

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
  EXPECT_TRUE(service.play_bgm(test::refused_opus_stream(50), "music", 100, 100, 0, 50));
  EXPECT_TRUE(service.play_se(test::refused_opus_stream(10), "sound", 100, 100, 50));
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
}  // namespace corvalen::ios
