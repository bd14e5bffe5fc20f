/*
 * Tests the mixer from its control calls to the samples that render writes. Tones come from a test
 * decoder factory, so levels and lengths are known, and the mixer's slots, cache and music entries
 * are read directly. Each test starts with a new mixer; control calls such as play_bgm change its
 * state, and the following renders move fades, positions and slots on block by block. Objects that
 * render lets go of are kept until a later control call, which the tests follow with weak
 * pointers.
 */
#include "audio/mixer/mixer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "lcf/soft_knee.hpp"
#include "support/audio/tone_decoder.hpp"

namespace corvalen::audio {
namespace {

// Samples, not frames: 256 stereo frames make 512.
constexpr std::size_t kBlock = Mixer::kBlockFrames * 2;

Bytes tone(std::uint32_t rate, std::uint32_t frames, std::uint32_t frequency = 440) {
  return test::tone_file({{rate, 2, SampleFormat::S16}, frames, frequency});
}

class MixerTest : public ::testing::Test {
 protected:
  // One block of kBlock samples.
  std::vector<float> render() {
    // The buffer starts at 7, a value the clamped mix cannot hold, so a sample left unwritten
    // makes silent() fail.
    std::vector<float> out(kBlock, 7.0f);
    mixer.render(out);
    return out;
  }

  static float peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
  }

  // Compares with exactly 0, so even the faintest remainder counts as sound.
  static bool silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
  }

  // A slot is playing while it holds a decoder and is not marked done; done alone may still have a
  // decoder waiting to be dropped.
  std::size_t playing_sounds() const {
    return static_cast<std::size_t>(std::count_if(mixer.sound_slots.begin(), mixer.sound_slots.end(),
                                                  [](const SoundSlot& s) { return s.decoder && !s.done; }));
  }

  Mixer mixer{AudioSettings{}, test::tone_factory()};
};

TEST_F(MixerTest, RenderWritesWholeFramesOnly) {
  mixer.play_bgm(tone(44100, 0), "Town", 100, 100, 0, 50);
  // Two frames and half of a third.
  std::vector<float> out(5, 7.0f);
  mixer.render(std::span(out).first(0));
  EXPECT_EQ(out[0], 7.0f);
  mixer.render(std::span(out).first(1));
  // A buffer too small for one frame is filled with silence, while the odd sample behind whole
  // frames is left alone, as the last check shows.
  EXPECT_EQ(out[0], 0.0f);
  mixer.render(out);
  EXPECT_NE(out[2], 0.0f);
  EXPECT_EQ(out[4], 7.0f);
}

TEST_F(MixerTest, NothingPlayingIsExactSilence) {
  EXPECT_TRUE(silent(render()));
  mixer.play_bgm({'j', 'u', 'n', 'k'}, "Broken", 100, 100, 0, 50);
  // A file that cannot be opened leaves no music type and no sound.
  EXPECT_TRUE(mixer.music_type.empty());
  EXPECT_TRUE(silent(render()));
}

TEST_F(MixerTest, OneFullVolumeSourceIsOnlyClamped) {
  mixer.play_bgm(tone(44100, 0), "Town", 100, 100, 0, 50);
  EXPECT_EQ(mixer.music_type, "wav");
  const auto out = render();
  const auto stored = test::tone_stored({{44100, 2, SampleFormat::S16}, 0, 440}, 10, 0);
  // Sample 20 is the left side of frame 10. The exact match shows that a single source at full
  // volume and centre balance meets neither the knee nor any rounding.
  EXPECT_EQ(out[20], static_cast<float>(static_cast<std::int16_t>(stored)) / 32768.0f);
}

TEST_F(MixerTest, KneeMapsPeaksAboveTheGainSum) {
  // The knee's constants are the floats 0x3F4CCCCD (0.8) and 0x3E4CCCCC
  // (0.19999999, one step below 0.2).
  const float start = std::bit_cast<float>(0x3F4CCCCDu);
  const float range = std::bit_cast<float>(0x3E4CCCCCu);
  struct Case {
    float sample;
    float sum;
    float expected;
  };
  // Above 0.8 the range up to the gain sum is squeezed into what is left below 1: 1.6 at a sum of
  // 2 gives 0.8 * 0.2 / 1.2 + 0.8, about 0.933. The sign is put back afterwards.
  const Case cases[] = {
      {1.6f, 2.0f, (1.6f - start) * range / (2.0f - start) + start},
      {1.0f, 2.0f, (1.0f - start) * range / (2.0f - start) + start},
      {-1.6f, 2.0f, -((1.6f - start) * range / (2.0f - start) + start)},
      {0.5f, 2.0f, 0.5f},  // below the knee
      {1.6f, 1.0f, 1.0f},  // no knee: only clamped
      {-3.0f, 1.0f, -1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(apply_knee(c.sample, c.sum), c.expected) << c.sample << " " << c.sum;
  // Here 0.2 itself would give the next float up.
  EXPECT_NE(apply_knee(1.0f, 2.0f), (1.0f - start) * 0.2f / (2.0f - start) + start);
  EXPECT_NEAR(apply_knee(1.6f, 2.0f), 0.8f + 0.8f * 0.2f / 1.2f, 1e-6f);
  // A peak as high as the gain sum lands on full scale.
  EXPECT_NEAR(apply_knee(2.0f, 2.0f), 1.0f, 1e-6f);
}

TEST_F(MixerTest, SynthesisersPressPeaksUpToFourTimesFullScale) {
  // The mixer's knee at a gain sum of 4: linear up to 0.8.
  const float cases[] = {0.5f, -0.8f, 1.0f, 2.4f, -2.4f, 4.0f, 0.0f};
  for (const float sample : cases) EXPECT_EQ(lcf::synth_knee(sample), apply_knee(sample, 4.0f)) << sample;
  EXPECT_EQ(lcf::synth_knee(0.8f), 0.8f);
  // 1.6 * 0.2 / 3.2 + 0.8 = 0.9.
  EXPECT_NEAR(lcf::synth_knee(2.4f), 0.9f, 1e-6f);
  EXPECT_LT(lcf::synth_knee(3.9f), 1.0f) << "no flat top below the ceiling";
  // Beyond 4 the curve would pass full scale, so the result is clamped.
  EXPECT_EQ(lcf::synth_knee(-20.0f), -1.0f);
}

TEST_F(MixerTest, MixBlockCountsNoChannelAsOne) {
  const std::int16_t samples[] = {16384, -16384, 8192};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
  for (const std::uint16_t channels : {0, 1}) {
    std::vector<float> acc(4, 0.0f);  // two frames: the third sample does not fit
    mix_block({bytes, sizeof samples}, SampleFormat::S16, channels, acc, 1.0f, 0.5f);
    // 16384 is 0.5 of full scale; a mono sample goes to both sides, here with gains 1 and 0.5.
    EXPECT_EQ(acc, (std::vector<float>{0.5f, 0.25f, -0.5f, -0.25f}));
  }
  std::vector<float> acc(4, 0.0f);
  mix_block({bytes, sizeof samples}, SampleFormat::S16, 2, acc, 1.0f, 0.5f);
  // As stereo the first two samples form one frame, -16384 giving -0.5 * 0.5 on the right. The
  // third is half a frame and is ignored.
  EXPECT_EQ(acc, (std::vector<float>{0.5f, -0.25f, 0.0f, 0.0f}));
}

TEST_F(MixerTest, TheThirtyThirdSoundIsDroppedAndAFinishedSlotIsReused) {
  // Each sound lasts 10,000 frames, far longer than the one block rendered here, so no slot frees
  // itself.
  for (int i = 0; i < 32; ++i) mixer.play_se(tone(44100, 10000), "long", 100, 100, 50);
  EXPECT_EQ(playing_sounds(), 32u);
  mixer.play_se(tone(44100, 100), "short", 100, 100, 50);
  EXPECT_EQ(playing_sounds(), 32u);
  EXPECT_FALSE(mixer.cache.contains("short"));  // not even decoded
  mixer.sound_slots[5].done = true;  // as the host stops a sound
  // Render drops the decoder of a slot marked done, and only then can a new sound take the slot.
  render();
  EXPECT_FALSE(mixer.sound_slots[5].decoder);
  mixer.play_se(tone(44100, 100), "short", 100, 100, 50);
  EXPECT_TRUE(mixer.sound_slots[5].decoder);
  EXPECT_FALSE(mixer.sound_slots[5].done);
}

TEST_F(MixerTest, AFinishedSoundIsMixedThenItsSlotFreed) {
  mixer.play_se(tone(44100, 100), "blip", 100, 100, 50);
  const auto out = render();
  EXPECT_NE(out[2], 0.0f);
  // Index 200 is the left sample of frame 100, the first one after the sound.
  EXPECT_EQ(out[200], 0.0f);  // past the sound's 100 frames
  EXPECT_TRUE(mixer.sound_slots[0].done);
  EXPECT_FALSE(mixer.sound_slots[0].decoder);
}

TEST_F(MixerTest, RenderParksWhatItDropsUntilTheNextControlOperation) {
  mixer.play_se(tone(44100, 100), "blip", 100, 100, 50);
  // The sound is already cached, so the empty data is never decoded. The weak pointer does not
  // keep it alive.
  std::weak_ptr<const CachedSound> sound = *mixer.cache.get_or_load("blip", {}, mixer.settings);
  // With the cache's own reference gone, the playing decoder is the last holder, and dropping it
  // would destroy the sound.
  mixer.cache.clear();
  render();  // the sound ends and its decoder is dropped
  EXPECT_FALSE(mixer.sound_slots[0].decoder);
  EXPECT_FALSE(sound.expired());  // parked, not destroyed on the audio thread
  mixer.collect_dropped();
  EXPECT_TRUE(sound.expired());
}

// A host destroys what the mixer lets go of after releasing its lock: what
// render dropped and what a stop parked are handed out, not destroyed, and
// the count of playing sounds is published for readers without the lock.
TEST_F(MixerTest, TakeDroppedHandsOutWhatRenderDroppedAndStopsParked) {
  mixer.play_se(tone(44100, 100), "blip", 100, 100, 50);
  mixer.play_se(tone(44100, 10000), "long", 100, 100, 50);
  EXPECT_EQ(mixer.published_sound_effects(), 2u);
  std::weak_ptr<const CachedSound> blip = mixer.cache.find("blip");
  std::weak_ptr<const CachedSound> long_sound = mixer.cache.find("long");
  mixer.cache.clear();
  // One block ends the sound of 100 frames but not the one of 10,000.
  render();
  EXPECT_EQ(mixer.published_sound_effects(), 1u);
  auto taken = mixer.take_dropped();
  mixer.stop_all_se();
  EXPECT_EQ(mixer.published_sound_effects(), 0u);
  auto parked = mixer.take_dropped();
  // Both sounds have been handed out, so this finds neither; they live until the test lets go of
  // what it took.
  mixer.collect_dropped();
  EXPECT_FALSE(blip.expired());
  EXPECT_FALSE(long_sound.expired());
  taken = {};
  parked = {};
  EXPECT_TRUE(blip.expired());
  EXPECT_TRUE(long_sound.expired());
}

TEST_F(MixerTest, SwitchingMusicFadesTheNewOneInFromSilence) {
  mixer.play_bgm(tone(22050, 0, 300), "Field", 100, 100, 0, 50);
  EXPECT_GT(peak(render()), 0.4f);
  mixer.play_bgm(tone(22050, 0, 500), "Battle", 100, 100, 1000, 50);
  // The new music waits in entry 1 while entry 0 still holds the old one; the next render removes
  // the old one.
  EXPECT_TRUE(mixer.music[1].decoder);
  EXPECT_TRUE(silent(render()));  // old one stopped, new one at volume 0
  EXPECT_FALSE(mixer.music[0].decoder);
  float previous = 0.0f;
  // A 500 Hz period is about 88 frames, so every block holds whole periods and its peak follows
  // the fade's volume.
  for (int i = 0; i < 20; ++i) {
    const float now = peak(render());
    EXPECT_GT(now, previous) << i;
    previous = now;
  }
  EXPECT_LT(previous, 0.1f);  // 20 blocks are about a tenth of the fade
}

TEST_F(MixerTest, FadeOutToZeroSilencesAtOnceButKeepsTheMusicLive) {
  mixer.play_bgm(tone(44100, 0), "Town", 100, 100, 0, 50);
  render();
  const std::int32_t before = mixer.bgm_ticks();
  mixer.fade_out_bgm(0);
  EXPECT_TRUE(silent(render()));
  // The position moves on although nothing is heard: a fade to 0 is not a stop.
  EXPECT_GT(mixer.bgm_ticks(), before);
  EXPECT_TRUE(mixer.music[0].decoder);
}

TEST_F(MixerTest, PausedMusicKeepsItsPositionAndStopEndsIt) {
  mixer.play_bgm(tone(44100, 0), "Town", 100, 100, 0, 50);
  render();
  mixer.pause_bgm();
  const std::int32_t paused_at = mixer.bgm_ticks();
  EXPECT_TRUE(silent(render()));
  EXPECT_EQ(mixer.bgm_ticks(), paused_at);
  mixer.resume_bgm();
  render();
  EXPECT_GT(mixer.bgm_ticks(), paused_at);
  mixer.stop_bgm();
  EXPECT_EQ(mixer.bgm_ticks(), 0);
  EXPECT_TRUE(mixer.music_type.empty());
  EXPECT_TRUE(silent(render()));
}

TEST_F(MixerTest, PlayedOnceAfterTheFirstLoopUntilStopOrNextStart) {
  mixer.play_bgm(tone(44100, 300), "Jingle", 100, 100, 0, 50);
  render();  // 256 of 300 frames
  EXPECT_FALSE(mixer.music_played_once);
  // The 44 frames left are played first, then the tone starts over in the same block.
  render();  // restarts within the block
  EXPECT_TRUE(mixer.music_played_once);
  // Starting the same piece again also clears the flag.
  mixer.play_bgm(tone(44100, 300), "Jingle", 100, 100, 0, 50);
  EXPECT_FALSE(mixer.music_played_once);
  render();
  render();
  mixer.stop_bgm();
  EXPECT_FALSE(mixer.music_played_once);
}

TEST_F(MixerTest, UserVolumesScaleMusicAndSounds) {
  mixer.settings.music_volume = 0;
  mixer.play_bgm(tone(44100, 0), "Town", 100, 100, 0, 50);
  EXPECT_TRUE(silent(render()));
  mixer.settings.sound_volume = 50;
  mixer.play_se(tone(44100, 1000), "bell", 100, 100, 50);
  // The music volume is still 0, so the peak belongs to the sound alone.
  const float half = peak(render());
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.26f);
}

TEST_F(MixerTest, SoundsTakeTempoAndBalance) {
  mixer.play_se(tone(44100, 1000), "left", 100, 200, 0);
  const auto out = render();
  float left = 0.0f;
  float right = 0.0f;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  // Balance 0 is fully left; the factor leaves room for a faint rest on the right.
  EXPECT_GT(left, right * 10.0f);
  // At double speed a block uses about 512 of the 1000 frames, so the slot still has its decoder
  // to ask.
  EXPECT_EQ(mixer.sound_slots[0].decoder->pitch(), 200);
}

}  // namespace
}  // namespace corvalen::audio
