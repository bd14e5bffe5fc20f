/*
 * Exercises the cache of decoded sound effects and the decoder that plays a cached sound from
 * memory. The cache decodes through a tone factory, so a test chooses the exact PCM size of a
 * sound, and data that is no tone file fails to decode. Time passes only when a test advances the
 * cache's clock, and idle sounds are dropped during a later load, never by the clock alone. Tests
 * therefore load, advance, load again and then ask what is still there. A playback keeps its sound
 * alive on its own, whether the cache wants to evict it or has been cleared.
 */
#include "audio/mixer/sound_cache.hpp"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "audio/pcm_source.hpp"
#include "audio/resample/resampler.hpp"
#include "lcf/limits.hpp"
#include "support/audio/tone_decoder.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// A tone sound of `bytes` bytes of S16 stereo PCM.
Bytes tone_of_bytes(std::uint64_t bytes) {
  // A stereo S16 frame takes 4 bytes, so 4000 bytes become 1000 frames. Pass a multiple of 4,
  // since a remainder is dropped, and never less than 4: a frame count of 0 makes an endless tone.
  return test::tone_file({{44100, 2, SampleFormat::S16}, static_cast<std::uint32_t>(bytes / 4), 440});
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty cache
// and its own clock.
class SoundCacheTest : public ::testing::Test {
 protected:
  void advance(int frames) {
    for (int i = 0; i < frames; ++i) cache.advance_clock();
  }

  AudioSettings settings;
  SoundCache cache{test::tone_factory()};
};

TEST_F(SoundCacheTest, DecodesANameOnceAndNeverReadsItsLaterData) {
  const auto first = cache.get_or_load("cursor", tone_of_bytes(4000), settings);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)->pcm.size(), 4000u);
  // The junk would fail to decode, so success here proves that the name alone was looked up. The
  // pointer comparison below shows that the sound is shared rather than decoded into an equal
  // copy.
  const auto second = cache.get_or_load("cursor", {'j', 'u', 'n', 'k'}, settings);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->get(), first->get());
  EXPECT_EQ(cache.total_bytes(), 4000u);
}

TEST_F(SoundCacheTest, UndecodableDataIsNotCached) {
  const auto loaded = cache.get_or_load("buzzer", {'j', 'u', 'n', 'k'}, settings);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(fmt::format("{}", loaded.error()), "audio decode error: unrecognized audio format");
  EXPECT_FALSE(cache.contains("buzzer"));
}

TEST_F(SoundCacheTest, EvictsIdleSoundsByAgeAtTheNextLoad) {
  ASSERT_TRUE(cache.get_or_load("old", tone_of_bytes(400), settings));
  // Pins the age limit from both sides: at 179 ticks "old" survives a load, at 180 the next load
  // drops it. "new" is then one tick old and stays.
  advance(179);
  ASSERT_TRUE(cache.get_or_load("new", tone_of_bytes(400), settings));
  EXPECT_TRUE(cache.contains("old"));
  advance(1);
  EXPECT_TRUE(cache.contains("old"));  // eviction runs only when a sound is decoded
  ASSERT_TRUE(cache.get_or_load("newer", tone_of_bytes(400), settings));
  EXPECT_FALSE(cache.contains("old"));
  EXPECT_TRUE(cache.contains("new"));
}

// One tick after each load gives the sounds distinct ages. Loading "d" brings the total to 4 MiB,
// which is over budget; dropping "a", the oldest, brings it back to 3 MiB, which is allowed.
TEST_F(SoundCacheTest, OverBudgetDropsTheOldestIdleSounds) {
  for (const char* name : {"a", "b", "c", "d"}) {
    ASSERT_TRUE(cache.get_or_load(name, tone_of_bytes(kMiB), settings));
    cache.advance_clock();
  }
  EXPECT_FALSE(cache.contains("a"));
  EXPECT_TRUE(cache.contains("b") && cache.contains("c") && cache.contains("d"));
  EXPECT_EQ(cache.total_bytes(), 3 * kMiB);
}

TEST_F(SoundCacheTest, OverBudgetSoundStaysWhilePlaying) {
  auto playing = cache.wrap_decoder("huge", tone_of_bytes(4 * kMiB), settings, true);
  ASSERT_TRUE(playing);
  ASSERT_TRUE(cache.get_or_load("small", tone_of_bytes(400), settings));
  EXPECT_TRUE(cache.contains("huge"));
  // Resets the decoder held inside the result, not the result itself. With the playback gone
  // "huge" counts as idle, but it leaves only at the next load; the two small sounds of 400 bytes
  // remain.
  playing->reset();  // playback ended
  ASSERT_TRUE(cache.get_or_load("small2", tone_of_bytes(400), settings));
  EXPECT_FALSE(cache.contains("huge"));
  EXPECT_EQ(cache.total_bytes(), 800u);
}

TEST_F(SoundCacheTest, ClearWhilePlayingLetsTheSoundFinishAndDecodesItAgainLater) {
  auto playing = cache.wrap_decoder("chime", tone_of_bytes(4000), settings, false);
  ASSERT_TRUE(playing);
  cache.clear();
  EXPECT_EQ(cache.total_bytes(), 0u);
  EXPECT_FALSE(cache.contains("chime"));
  // The cache already counts 0 bytes, yet the playback still delivers its whole sound, so it must
  // hold a share of the PCM itself.
  EXPECT_EQ((*playing)->decode_all().size(), 4000u);
  EXPECT_TRUE((*playing)->is_finished());
  // A new request decodes again: its data is read this time.
  EXPECT_FALSE(cache.get_or_load("chime", {'j', 'u', 'n', 'k'}, settings));
}

TEST_F(SoundCacheTest, StopsDecodingAtTheCap) {
  // A frame count of 0 makes a tone without end, so only the cap can stop the decoding. The sound
  // is then kept, cut to exactly the limit, rather than refused.
  const Bytes endless = test::tone_file({{44100, 1, SampleFormat::F32}, 0, 440});
  const auto loaded = cache.get_or_load("endless", endless, settings);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)->pcm.size(), limits::kSoundEffectPcmBytes);
}

TEST_F(SoundCacheTest, WrapsPlaybacksInALinearResamplerOfTheSoundsFormat) {
  const auto plain = cache.wrap_decoder("step", tone_of_bytes(400), settings, false);
  ASSERT_TRUE(plain);
  EXPECT_EQ((*plain)->type_name(), "se");
  // The last argument chooses the wrapping: false returns the plain memory decoder, true puts a
  // resampler around it. The resampler still reports the sound's own format until told otherwise.
  const auto resampled = cache.wrap_decoder("step", tone_of_bytes(400), settings, true);
  ASSERT_TRUE(resampled);
  EXPECT_NE(dynamic_cast<Resampler*>(resampled->get()), nullptr);
  EXPECT_EQ((*resampled)->format(), (AudioFormat{44100, 2, SampleFormat::S16}));
}

TEST(MemoryPcmDecoder, SeeksWithinThePcmOnly) {
  // 50 mono S16 samples make 100 bytes, and positions are in bytes: 100 is the end and 101 is
  // already outside. A refused seek must leave the position where it was.
  MemoryPcmDecoder decoder(test::pcm_sound({44100, 1, SampleFormat::S16}, test::ramp(50)));
  EXPECT_FALSE(decoder.seek(101, vfs::SeekFrom::Start));
  EXPECT_EQ(decoder.tell(), 0);
  EXPECT_TRUE(decoder.seek(40, vfs::SeekFrom::Start));
  EXPECT_TRUE(decoder.seek(-10, vfs::SeekFrom::Current));
  EXPECT_EQ(decoder.tell(), 30);
  // 30 plus the largest 64-bit value would overflow, so the decoder has to refuse without relying
  // on the sum. The next seek would land on -1.
  EXPECT_FALSE(decoder.seek(std::numeric_limits<std::int64_t>::max(), vfs::SeekFrom::Current));
  EXPECT_FALSE(decoder.seek(-31, vfs::SeekFrom::Current));
  EXPECT_EQ(decoder.tell(), 30);
  EXPECT_TRUE(decoder.seek(0, vfs::SeekFrom::End));
  EXPECT_TRUE(decoder.is_finished());
  Bytes out(8);
  EXPECT_EQ(decoder.fill(out), 0);
  EXPECT_TRUE(decoder.rewind());
  EXPECT_EQ(decoder.fill(out), 8);
  EXPECT_EQ(decoder.tell(), 8);
}

TEST(MemoryPcmDecoder, KeepsItsFormatAndDropsOpenedData) {
  MemoryPcmDecoder decoder(test::pcm_sound({22050, 1, SampleFormat::U8}, test::ramp(4)));
  // Opening reports success but ignores the bytes, as the PCM was given at construction; format
  // and position stay unchanged.
  EXPECT_TRUE(decoder.open({1, 2, 3}));
  EXPECT_FALSE(decoder.set_format({44100, 2, SampleFormat::S16}));
  EXPECT_EQ(decoder.format(), (AudioFormat{22050, 1, SampleFormat::U8}));
  EXPECT_EQ(decoder.ticks(), 0);
  EXPECT_EQ(decoder.tell(), 0);
}

}  // namespace
}  // namespace corvalen::audio
