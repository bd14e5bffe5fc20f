/*
 * Plays known PCM through a Resampler and compares what comes out with the source, sample by
 * sample where the step lands on whole source frames. Most tests wrap an in-memory decoder with
 * opened(), which opens the resampler and then asks for a format, and collect the output with
 * play_s16(). The expected values pass through the same write rule as the source, so exact
 * comparison is possible. Others cover format answers, limits on pitch and channels, failed reads
 * and the state handed on to the inner decoder.
 */
#include "audio/resample/resampler.hpp"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "audio/pcm_source.hpp"
#include "support/audio/tone_decoder.hpp"

namespace corvalen::audio {
namespace {

using test::pcm_decoder;
using test::ramp;

constexpr AudioFormat kMono22050{22050, 1, SampleFormat::S16};
constexpr AudioFormat kMono44100{44100, 1, SampleFormat::S16};
constexpr AudioFormat kStereo44100{44100, 2, SampleFormat::S16};

// `count` is in samples of two bytes. The copy checks no bounds, so `bytes` must hold at least
// count * 2 bytes.
std::vector<std::int16_t> as_s16(const Bytes& bytes, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  std::memcpy(samples.data(), bytes.data(), count * 2);
  return samples;
}

// A source that plays the pitch itself, as a MIDI sequencer does.
class PitchTakingDecoder final : public MemoryPcmDecoder {
 public:
  using MemoryPcmDecoder::MemoryPcmDecoder;
  // Answering true tells the resampler that the pitch is already dealt with, so it must not scale
  // its own step as well.
  bool set_pitch(std::int32_t) override { return true; }
};

// A source whose reads fail.
class FailingDecoder final : public MemoryPcmDecoder {
 public:
  using MemoryPcmDecoder::MemoryPcmDecoder;
  // Sets the text before answering -1, as the resampler is expected to report the inner decoder's
  // text as its own.
  std::int32_t fill(std::span<std::uint8_t>) override {
    state_.error_text = "bad block";
    return -1;
  }
};

// A resampler over `inner`, opened and asked for `wanted` (its answer is
// not looked at).
std::unique_ptr<Resampler> opened(std::unique_ptr<Decoder> inner, bool cubic, AudioFormat wanted) {
  // The in-memory decoders already hold their sound, so open() gets no bytes. It has to come
  // before set_format(), which works from the source's format.
  auto resampler = std::make_unique<Resampler>(std::move(inner), cubic);
  EXPECT_TRUE(resampler->open({}));
  resampler->set_format(wanted);
  return resampler;
}

// Reads decode() until the stream ends; samples of S16.
std::vector<std::int16_t> play_s16(Decoder& decoder, std::size_t block_bytes = 256) {
  std::vector<std::int16_t> samples;
  Bytes block(block_bytes);
  // The guard bounds the loop, so a stream that never finishes gives a wrong result instead of
  // hanging the test. A failed read also ends the loop, and what was read before it is returned.
  for (int guard = 0; guard < 100000; ++guard) {
    const std::int32_t n = decoder.decode(block);
    if (n <= 0) break;
    const auto got = as_s16(block, static_cast<std::size_t>(n) / 2);
    samples.insert(samples.end(), got.begin(), got.end());
  }
  return samples;
}

// The values as the source stores them, rounding included; comparing with the floats themselves
// would fail on that rounding.
std::vector<std::int16_t> source_s16(AudioFormat format, const std::vector<float>& values) {
  const auto source = test::pcm_sound(format, values);
  return as_s16(source->pcm, values.size());
}

TEST(Resampler, DoublingTheRateReproducesEverySourceFrameAtEvenOutputs) {
  for (const bool cubic : {true, false}) {
    const auto values = ramp(1000);
    // 22050 / 44100 is a step of 0.5, so output 2k sits exactly on source frame k and both
    // interpolation modes must return it unchanged. The last such output is 2 * 999 = 1998, hence
    // at least 1999 samples.
    const auto resampler = opened(pcm_decoder(kMono22050, values), cubic, kMono44100);
    const auto source = source_s16(kMono22050, values);
    const auto out = play_s16(*resampler);
    ASSERT_GE(out.size(), 2 * source.size() - 1);
    for (std::size_t k = 0; k < source.size(); ++k) ASSERT_EQ(out[2 * k], source[k]) << k;
    // Between two frames of a rising ramp lies a value between them.
    EXPECT_GT(out[1], source[0]);
    EXPECT_LT(out[1], source[1]);
    EXPECT_TRUE(resampler->is_finished());
  }
}

TEST(Resampler, PitchScalesTheStepUnlessTheInnerDecoderTakesIt) {
  const auto values = ramp(900);
  const auto source = source_s16(kMono44100, values);

  const auto faster = opened(pcm_decoder(kMono44100, values), true, kMono44100);
  // Pitch is in percent: 150 gives a step of 1.5, and 900 / 1.5 = 600 frames. Output 2k then falls
  // on source frame 3k, where nothing is interpolated.
  EXPECT_TRUE(faster->set_pitch(150));
  const auto out = play_s16(*faster);
  EXPECT_EQ(out.size(), 600u);  // step 1.5
  for (std::size_t k = 0; 2 * k < out.size(); ++k) ASSERT_EQ(out[2 * k], source[3 * k]) << k;

  const auto taken =
      opened(std::make_unique<PitchTakingDecoder>(test::pcm_sound(kMono44100, values)), true, kMono44100);
  EXPECT_TRUE(taken->set_pitch(150));
  EXPECT_EQ(play_s16(*taken), source);  // step 1: passed through
}

TEST(Resampler, PassesSameFormatSourcesThroughByteForByte) {
  const AudioFormat stereo{44100, 2, SampleFormat::S16};
  const auto sound = test::pcm_sound(stereo, ramp(2000));
  Resampler resampler(std::make_unique<MemoryPcmDecoder>(sound), true);
  ASSERT_TRUE(resampler.open({}));
  EXPECT_TRUE(resampler.set_format(stereo));
  // The 64 spare bytes make sure the answer is the amount delivered and not the size of the
  // buffer.
  Bytes out(sound->pcm.size() + 64, 0xAA);
  EXPECT_EQ(resampler.decode(out), static_cast<std::int32_t>(sound->pcm.size()));
  EXPECT_TRUE(std::equal(sound->pcm.begin(), sound->pcm.end(), out.begin()));
  EXPECT_TRUE(resampler.is_finished());

  // A partial frame at the end is dropped: answers are whole frames.
  auto ragged = std::make_shared<CachedSound>(*sound);
  // Three bytes are less than one stereo S16 frame of four, so the answer stays the same as for
  // the whole sound.
  ragged->pcm.resize(ragged->pcm.size() + 3);
  const auto through = opened(std::make_unique<MemoryPcmDecoder>(ragged), true, stereo);
  EXPECT_EQ(through->decode(out), static_cast<std::int32_t>(sound->pcm.size()));
}

TEST(Resampler, BufferShorterThanOneFrameGivesNothingAndConsumesNothing) {
  for (const std::uint32_t rate : {44100u, 22050u}) {  // passed through, resampled
    const auto resampler = opened(pcm_decoder({rate, 2, SampleFormat::S16}, ramp(200)), true, kStereo44100);
    // One byte short of a stereo S16 frame. The position must stay at 0, or a caller that retries
    // with a larger buffer would lose audio.
    Bytes out(3);
    EXPECT_EQ(resampler->fill(out), 0);
    EXPECT_EQ(resampler->tell(), 0);
    EXPECT_FALSE(resampler->is_finished());
  }
}

TEST(Resampler, SetFormatMapsChannelsAndTypes) {
  struct Case {
    AudioFormat source;
    AudioFormat wanted;
    bool answer;
    AudioFormat delivered;
  };
  // The answer is not simply whether the delivered format equals the wanted one: six channels to
  // two delivers exactly what was asked and still answers false. A request for U8 is delivered as
  // S16, a rate of 1 is taken as it is, and zero wanted channels become one.
  const Case cases[] = {
      {{22050, 1, SampleFormat::S16}, {44100, 2, SampleFormat::S16}, true, {44100, 2, SampleFormat::S16}},  // upmix
      {{22050, 6, SampleFormat::F32}, {44100, 2, SampleFormat::F32}, false, {44100, 2, SampleFormat::F32}},
      {{22050, 2, SampleFormat::S16}, {1, 2, SampleFormat::U8}, false, {1, 2, SampleFormat::S16}},
      {{22050, 2, SampleFormat::U8}, {44100, 0, SampleFormat::S16}, false, {44100, 1, SampleFormat::S16}},
  };
  for (const auto& c : cases) {
    Resampler resampler(pcm_decoder(c.source, ramp(60)), true);
    ASSERT_TRUE(resampler.open({}));
    EXPECT_EQ(resampler.set_format(c.wanted), c.answer);
    EXPECT_EQ(resampler.format(), c.delivered);
  }
}

TEST(Resampler, MapsMonoToBothChannelsAndDropsChannelsPastTheSecond) {
  // Mono: every output frame carries the value on both channels.
  const auto mono = opened(pcm_decoder({22050, 1, SampleFormat::S16}, ramp(100)), false, kStereo44100);
  const auto up = play_s16(*mono);
  // 100 mono frames at a step of 0.5 give 200 frames, and 400 samples over two channels.
  ASSERT_EQ(up.size(), 400u);
  for (std::size_t f = 0; f < 200; ++f) ASSERT_EQ(up[2 * f], up[2 * f + 1]);

  // Six channels: left and right are the first two.
  std::vector<float> values;
  for (int f = 0; f < 50; ++f) {
    // The channels of a frame hold -0.25, -0.15, -0.05 and so on. As no two are alike, a swapped
    // or mixed channel would show in the comparison.
    for (int c = 0; c < 6; ++c) values.push_back(0.1f * static_cast<float>(c) - 0.25f);
  }
  const auto six = opened(pcm_decoder({44100, 6, SampleFormat::S16}, values), false, kStereo44100);
  const auto down = play_s16(*six);
  ASSERT_EQ(down.size(), 100u);
  const auto source = source_s16({44100, 6, SampleFormat::S16}, values);
  EXPECT_EQ(down[0], source[0]);
  EXPECT_EQ(down[1], source[1]);
}

TEST(Resampler, PitchBelowTwoIsOnePercent) {
  // A pitch of 0 would never advance through the source and a negative one would run backwards, so
  // all of these end at the lowest pitch, 1.
  for (const std::int32_t pitch : {0, 1, -40}) {
    Resampler resampler(pcm_decoder(kMono44100, ramp(10)), true);
    resampler.set_pitch(pitch);
    EXPECT_EQ(resampler.pitch(), 1);
  }
}

TEST(Resampler, RefusesMoreChannelsThanItInterpolates) {
  // The channel count is known only once the inner decoder has opened the file, so the refusal has
  // to come from open() and not from the constructor.
  const test::ToneSpec tone{{44100, 9, SampleFormat::S16}, 100, 440};
  Resampler resampler(std::make_unique<test::ToneDecoder>(), true);
  const auto opened = resampler.open(test::tone_file(tone));
  ASSERT_FALSE(opened);
  EXPECT_EQ(fmt::format("{}", opened.error()), "audio decode error: unsupported channel count: 9");
}

TEST(Resampler, CapsTheStepOfHostileRatesAndPitches) {
  const test::ToneSpec tone{{400000, 1, SampleFormat::S16}, 0, 440};
  Resampler resampler(std::make_unique<test::ToneDecoder>(), true);
  ASSERT_TRUE(resampler.open(test::tone_file(tone)));
  // Uncapped, the step would be 400000 source frames per output frame for the rate alone,
  // multiplied again by the largest pitch. The cap holds it to 256, which bounds the work a single
  // decode() can cause.
  resampler.set_format({1, 2, SampleFormat::S16});
  resampler.set_pitch(std::numeric_limits<std::int32_t>::max());
  Bytes out(100 * 4);
  ASSERT_EQ(resampler.decode(out), 400);
  // 100 frames at 256 source frames each, plus at most one pull ahead.
  EXPECT_GE(resampler.tell(), 99 * 256);
  EXPECT_LE(resampler.tell(), 100 * 256 + 512);
}

TEST(Resampler, ZeroChannelSourceCountsAsMono) {
  // With no channel the source takes one value per frame, so 100 values are 100 frames, which
  // double to 200 stereo frames with equal sides.
  const auto resampler = opened(pcm_decoder({22050, 0, SampleFormat::S16}, ramp(100)), true, kStereo44100);
  const auto out = play_s16(*resampler);
  ASSERT_EQ(out.size(), 400u);
  EXPECT_EQ(out[0], out[1]);
}

TEST(Resampler, AFailedInnerReadFailsTheFillAndKeepsItsText) {
  // The first rate needs interpolation; the second matches the wanted rate and needs just the step
  // from mono to stereo. Both paths have to pass on the failure.
  for (const std::uint32_t rate : {22050u, 44100u}) {  // resampled, converted
    Resampler resampler(std::make_unique<FailingDecoder>(test::pcm_sound({rate, 1, SampleFormat::S16}, ramp(10))),
                        true);
    ASSERT_TRUE(resampler.open({}));
    resampler.set_format(kStereo44100);
    Bytes out(64, 0xAA);
    EXPECT_EQ(resampler.decode(out), -1);
    // The buffer started as 0xAA, so a failed decode() must have cleared it; otherwise old bytes
    // could be played as noise.
    EXPECT_EQ(out, Bytes(64, 0));
    EXPECT_EQ(resampler.error_text(), "bad block");
  }
}

TEST(Resampler, ForwardsStateToTheInnerDecoderAndRewindsIt) {
  Resampler resampler(std::make_unique<test::ToneDecoder>(), true);
  ASSERT_TRUE(resampler.open(test::tone_file({{22050, 2, SampleFormat::S16}, 300, 440})));
  // The name is the inner decoder's, not one of the resampler's own.
  EXPECT_EQ(resampler.type_name(), "wav");
  resampler.set_format(kStereo44100);
  resampler.set_volume(0);
  EXPECT_EQ(resampler.gains(), (Gains{0.0f, 0.0f}));
  resampler.set_looping(true);
  Bytes out(1000 * 4);
  // 300 source frames become 600 at the doubled rate, so 1000 frames take one full pass and 400
  // frames of the next.
  EXPECT_EQ(resampler.decode(out), 4000);  // 600 frames per pass: one restart
  EXPECT_EQ(resampler.loop_count(), 1);
  // Rewinding must reset the resampler's own place along with the inner decoder, or the next
  // output would begin with frames left from before.
  EXPECT_TRUE(resampler.rewind());
  EXPECT_EQ(resampler.tell(), 0);
  EXPECT_FALSE(resampler.is_finished());
}

}  // namespace
}  // namespace corvalen::audio
