// Tracker music as the game hears it: two seconds of a built module of
// each format against its golden, the factory's Tracker row through the
// mixer at another rate, compressed IT samples heard as silence with a
// warning, and ten seconds of rendering that allocate
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/module_builders.hpp"
#include "support/audio/module_fixtures.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

// Turns seconds into frames: two seconds are 2 * 44100 = 88200 frames.
constexpr std::uint32_t kRate = 44100;

// Looping is switched on before the read, so a module shorter than two seconds wraps instead of
// ending early. A module that fails to open records a failure and gives an empty sound; the fatal
// ASSERT macros cannot be used here because the function returns a value.
WavSound two_seconds(const ByteVector& module) {
  auto decoder = audio::open_decoder(module, {}, false);
  EXPECT_TRUE(decoder.has_value());
  if (!decoder) return {};
  (*decoder)->set_looping(true);
  return looping_read(**decoder, 2 * kRate);
}

// Each sample is widened to int before abs, since -32768 has the magnitude 32768, which a 16-bit
// integer cannot hold. An empty sound gives 0.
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
  // The rate is set before play_bgm, and the decoder's own format must then read 48000: the player
  // renders at the mixer's rate itself.
  mixer.output.rate = 48000;
  ASSERT_TRUE(mixer.play_bgm(garden_xm(), "Garden", 100, 100, 0, 50));
  ASSERT_TRUE(mixer.music[0].decoder);
  EXPECT_EQ(mixer.music[0].decoder->format().rate, 48000u);
  const WavSound sound = render_mixer(mixer, 48000);
  EXPECT_EQ(sound.rate, 48000u);
  EXPECT_GT(peak(sound), 2000);
}

TEST(TrackerPlayback, CompressedItSamplesStaySilentWithOneWarning) {
  // Three samples, two of them compressed, all struck on the first row.
  ItModule module;
  module.title = "Siege";
  module.orders = {0};
  ModuleSample sample;
  // A constant level makes a sample that plays easy to tell from silence in the peak.
  sample.data = std::vector<std::int16_t>(4000, 12000);
  sample.rate = 22050;
  module.samples = {sample, sample, sample};
  // The flag alone sets these two apart from the first sample, so playing either by mistake would
  // change the mix.
  module.samples[1].compressed = module.samples[2].compressed = true;
  ItPattern pattern;
  pattern.cells.rows = 4;
  // Sample numbers in the cells count from 1, so channels 1 and 2 strike samples[1] and
  // samples[2], the compressed ones.
  pattern.cells.entries = {{0, 0, 60, 1}, {0, 1, 60, 2}, {0, 2, 60, 3}};
  module.patterns = {pattern};
  // Every call builds a fresh mixer, so two renderings can be compared exactly. Warnings are
  // appended to the caller's list, which therefore has to be cleared between calls; messages of
  // other levels are dropped.
  const auto play = [](const ByteVector& bytes, std::vector<std::string>& warnings) {
    audio::Mixer mixer(audio::AudioSettings{});
    const lcf::LogSink log = [&](lcf::LogLevel level, std::string_view text) {
      if (level == lcf::LogLevel::Warning) warnings.emplace_back(text);
    };
    EXPECT_TRUE(mixer.play_bgm(bytes, "Siege", 100, 100, 0, 50, log));
    return render_mixer(mixer, 4410);
  };
  std::vector<std::string> warnings;
  const WavSound sound = play(it_file(module), warnings);
  // Comparing the whole list also proves that the two samples share one warning.
  EXPECT_EQ(warnings, std::vector<std::string>{"IT module \"Siege\": 2 compressed samples are not played (silent)"});
  EXPECT_GT(peak(sound), 2000) << "the uncompressed sample plays";
  // The compressed samples add nothing: the same as striking the first alone.
  ItModule alone = module;
  alone.patterns[0].cells.entries = {{0, 0, 60, 1}};
  warnings.clear();
  EXPECT_EQ(play(it_file(alone), warnings), sound);
  // The counter-check: the same module with the flags off must not warn.
  module.samples[1].compressed = module.samples[2].compressed = false;
  warnings.clear();
  play(it_file(module), warnings);
  EXPECT_TRUE(warnings.empty()) << "a module without compressed samples plays without a word";
}

TEST(TrackerPlayback, TenSecondsThroughTheMixerAllocateNothing) {
  audio::Mixer mixer(audio::AudioSettings{});
  ASSERT_TRUE(mixer.play_bgm(garden_xm(), "Garden", 100, 100, 500, 50));
  // Counting starts after play_bgm, so what opening the module allocates is not part of the
  // result.
  const RenderAllocations counted = render_allocations(mixer, 10 * kRate);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.frees, 0u);
  ASSERT_TRUE(mixer.music[0].decoder);
  // At least one wrap falls within the ten seconds, so the zero counts cover the loop's restart as
  // well.
  EXPECT_GE(mixer.music[0].decoder->loop_count(), 1);
}

}  // namespace
}  // namespace corvalen::test
