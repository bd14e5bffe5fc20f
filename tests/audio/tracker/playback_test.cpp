// Tracker music as the game hears it: two seconds of a built module of
// each format against its golden, the factory's Tracker row through the
// mixer at another rate, and ten seconds of rendering that allocate
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/module_fixtures.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 44100;

WavSound two_seconds(const ByteVector& module) {
  auto decoder = audio::open_decoder(module, {}, false);
  EXPECT_TRUE(decoder.has_value());
  if (!decoder) return {};
  (*decoder)->set_looping(true);
  return looping_read(**decoder, 2 * kRate);
}

int peak(const WavSound& sound) {
  int peak = 0;
  for (const std::int16_t sample : sound.samples) peak = std::max(peak, std::abs(int{sample}));
  return peak;
}

TEST(TrackerGolden, ModFourChannelsArpeggio) {
  EXPECT_TRUE(matches_golden_sound("audio", "TrackerModFourChannelsArpeggio", two_seconds(arpeggio_mod())));
}

TEST(TrackerGolden, S3mVolumeSlideAndPortamento) {
  EXPECT_TRUE(matches_golden_sound("audio", "TrackerS3mVolumeSlideAndPortamento", two_seconds(slides_s3m())));
}

TEST(TrackerGolden, XmEnvelopePingPong) {
  EXPECT_TRUE(matches_golden_sound("audio", "TrackerXmEnvelopePingPong", two_seconds(envelope_xm())));
}

TEST(TrackerGolden, ItInstrumentsAndMasks) {
  EXPECT_TRUE(matches_golden_sound("audio", "TrackerItInstrumentsAndMasks", two_seconds(masks_it())));
}

TEST(TrackerPlayback, FactoryRowPlaysThroughTheMixerAt48kHz) {
  const auto& entry = audio::DecoderFactory::built_in().entry(audio::AudioKind::Tracker);
  EXPECT_EQ(entry.type_name, "mod");
  EXPECT_TRUE(entry.resampled);
  auto opened = audio::open_decoder(garden_xm(), {}, true);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ((*opened)->type_name(), "mod");

  audio::Mixer mixer(audio::AudioSettings{});
  mixer.output.rate = 48000;
  ASSERT_TRUE(mixer.play_bgm(garden_xm(), "Garden", 100, 100, 0, 50));
  ASSERT_TRUE(mixer.music[0].decoder);
  EXPECT_EQ(mixer.music[0].decoder->format().rate, 48000u);
  const WavSound sound = render_mixer(mixer, 48000);
  EXPECT_EQ(sound.rate, 48000u);
  EXPECT_GT(peak(sound), 2000);
}

TEST(TrackerPlayback, TenSecondsThroughTheMixerAllocateNothing) {
  audio::Mixer mixer(audio::AudioSettings{});
  ASSERT_TRUE(mixer.play_bgm(garden_xm(), "Garden", 100, 100, 500, 50));
  const RenderAllocations counted = render_allocations(mixer, 10 * kRate);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.frees, 0u);
  ASSERT_TRUE(mixer.music[0].decoder);
  EXPECT_GE(mixer.music[0].decoder->loop_count(), 1);
}

}  // namespace
}  // namespace corvalen::test
