// The host's audio: the render the audio thread pulls and the service the
// game drives, on the one mixer. Their threads meet in
// tests/threads/host_audio_threads_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ios/audio/host_audio_fixture.hpp"
#include "ios/c_api/audio_api.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::ios::test {
namespace {

// A null audio, a null buffer and a frame count of zero or less each return 0. The sevens show
// that the buffer is untouched, and the counter that no frames were recorded.
TEST_F(HostAudioTest, RefusesEmptyRequestsWithoutWriting) {
  std::array<std::int16_t, 4> out{7, 7, 7, 7};
  EXPECT_EQ(qmcorvalen_render_audio(nullptr, out.data(), 2), 0);
  EXPECT_EQ(qmcorvalen_render_audio(&shared, nullptr, 2), 0);
  for (const std::int32_t frames : {0, -1, -256}) EXPECT_EQ(qmcorvalen_render_audio(&shared, out.data(), frames), 0);
  EXPECT_EQ(out, (std::array<std::int16_t, 4>{7, 7, 7, 7}));
  EXPECT_EQ(shared.rendered_frames(), 0u);
}

// At rate 0 a render still returns the full frame count and overwrites all 200 samples with zeros.
// The frames count as rendered but not audible, and the music does not advance.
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
  // The shared audio still reports the requested 4000, while the mixer itself runs at the minimum
  // rate.
  raised.with_mixer([](audio::Mixer& mixer) { EXPECT_EQ(mixer.output.rate, SharedAudio::kMinOutputRate); });

  play_tone();
  ASSERT_EQ(render(1000), 1000);
  // 1000 frames split into three blocks of 256 and a remainder of 232.
  EXPECT_EQ(probe.first_fills(), (std::vector<std::size_t>{256, 256, 256, 232}));
  std::uint64_t audible = 0;
  // A frame is audible when either channel is nonzero, so a zero crossing on one side alone still
  // counts.
  for (std::size_t i = 0; i < buffer.size(); i += 2) audible += buffer[i] != 0 || buffer[i + 1] != 0;
  EXPECT_GT(audible, 900u);
  EXPECT_EQ(shared.audible_frames(), audible);
  EXPECT_EQ(shared.rendered_frames(), 1000u);
  // The tone's quarter-period channel offset: the first frame is 0 left,
  // the peak right.
  EXPECT_EQ(buffer[0], 0);
  EXPECT_NEAR(buffer[1], 16383, 2);
}

// Muting and pausing both give silence and both count rendered frames. Only muting lets the music
// run on: its ticks reach 512, stay there through the paused render, and go on to 768 once
// resumed.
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
  // Two latches fix the order: the game thread takes the mixer, this thread renders, and only then
  // is the mixer released. A render that waited for the mixer would never return here.
  std::latch rendered(1);
  std::thread game([&] {
    shared.with_mixer([&](audio::Mixer&) {
      held.count_down();
      rendered.wait();
    });
  });
  held.wait();
  // A nonfatal check, because leaving the test here would skip the release and the join of the
  // game thread.
  EXPECT_EQ(render(256), 256);
  rendered.count_down();
  game.join();
  EXPECT_TRUE(silent());
  // Both renders count towards the 512 frames, yet the music has not moved, so it resumes without
  // a gap once the mixer is free.
  EXPECT_EQ(service.bgm_ticks(), 0);
  EXPECT_EQ(shared.rendered_frames(), 512u);
}

TEST_F(HostAudioTest, PoisonedMixerSilencesRenderAndNeutralisesTheService) {
  play_tone();
  service.set_music_volume(40);
  // An exception leaving the callback reaches the caller and poisons the mixer; later calls return
  // false without running their callback.
  EXPECT_THROW(shared.with_mixer([](audio::Mixer&) { throw std::runtime_error("mix failed"); }), std::runtime_error);
  EXPECT_TRUE(shared.mixer_poisoned());
  EXPECT_FALSE(shared.with_mixer([](audio::Mixer&) { FAIL() << "ran under a poisoned mutex"; }));

  render(256);
  EXPECT_TRUE(silent());
  // Playback queries fall back to stopped and zero, while the volume and the type name keep the
  // values they had before the failure.
  EXPECT_FALSE(service.is_bgm_playing());
  EXPECT_EQ(service.bgm_ticks(), 0);
  EXPECT_EQ(service.music_volume(), 40);
  EXPECT_EQ(service.bgm_type_name(), "wav");
  EXPECT_EQ(shared.last_music_name(), "tone") << "the music texts keep a mutex of their own";
}

TEST_F(HostAudioTest, PlayedOnceIgnoresTheStoppedMusic) {
  // A tone of 300 frames loops within the first render.
  service.play_bgm(corvalen::test::tone_file(corvalen::test::ToneSpec{.format = {}, .frames = 300, .frequency = 440}),
                   "short", 100, 100, 0, 50);
  render(512);
  EXPECT_TRUE(service.bgm_played_once());

  // The old decoder, looped, stays in its stopped slot.
  play_tone();
  // The answer must follow the new music, both before its first block and after it has been
  // rendered.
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

  // Volumes are clamped to 0 to 100, so 150 is stored as 100 and -3 as 0.
  service.set_music_volume(150);
  service.set_sound_volume(-3);
  EXPECT_EQ(service.settings().music_volume, 100);
  EXPECT_EQ(service.music_volume(), 100);
  EXPECT_EQ(service.sound_volume(), 0);

  // The name "(OFF)" overrides the data passed with it: as a sound it fills no slot, and as music
  // it stops what is playing and clears the name and type.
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
  // Sized before counting starts, so the test's own buffer adds no allocation. 1000 stereo frames
  // need 2000 of the 2048 samples, and the zeros let the last check prove that sound was written.
  buffer.assign(2048, 0);
  const corvalen::test::AllocationCounter counter;
  for (int i = 0; i < 8; ++i) qmcorvalen_render_audio(&shared, buffer.data(), 1000);
  EXPECT_EQ(counter.allocations(), 0u);
  EXPECT_EQ(counter.frees(), 0u);
  EXPECT_FALSE(silent());
}

}  // namespace
}  // namespace corvalen::ios::test
