// One second of a fixed mix, kept as a golden sound: music fading in at
// pan 30 from a 22050 Hz tone (cubic resampling), a sound effect at the
// output rate and a faster, panned mono one starting later. Music and
// sounds together pass unity gain, so the knee is active.
#include <vector>

#include <gtest/gtest.h>

#include "audio/mixer/mixer.hpp"
#include "audio/resample/sample_conversion.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/golden.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kBlockFrames = Mixer::kBlockFrames;

TEST(MixerGolden, FixedMixOneSecond) {
  Mixer mixer(AudioSettings{}, test::tone_factory());
  mixer.play_bgm(test::tone_file({{22050, 2, SampleFormat::S16}, 0, 330}), "Theme", 100, 100, 400, 30);
  mixer.play_se(test::tone_file({{kRate, 2, SampleFormat::S16}, 26460, 880}), "Chime", 100, 100, 50);

  test::WavSound sound;
  sound.rate = kRate;
  sound.channels = 2;
  std::vector<float> block(kBlockFrames * 2);
  for (std::size_t done = 0; done < kRate; done += kBlockFrames) {
    if (done == 96 * kBlockFrames) {
      mixer.play_se(test::tone_file({{11025, 1, SampleFormat::U8}, 5000, 1200}), "Bell", 90, 150, 70);
    }
    const std::size_t frames = std::min(kBlockFrames, kRate - done);
    const std::span<float> out(block.data(), frames * 2);
    mixer.render(out);
    for (const float sample : out) {
      std::uint8_t stored[2];
      write_sample({&sample, 1}, 1, SampleFormat::S16, stored);
      sound.samples.push_back(static_cast<std::int16_t>(stored[0] | stored[1] << 8));
    }
  }
  EXPECT_TRUE(test::matches_golden_sound("audio", "FixedMixOneSecond", sound));
}

}  // namespace
}  // namespace corvalen::audio
