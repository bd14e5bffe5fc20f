// Once its sources are started, the mixer's render runs on the host's
// audio thread and must neither allocate nor free: ten seconds of
// resampled music with sound effects, a sound ending and a music switch.
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "audio/mixer/mixer.hpp"
#include "support/audio/tone_decoder.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::audio {
namespace {

TEST(MixerRender, AllocatesAndFreesNothingOnceSourcesAreStarted) {
  {
    // The counter sees this program's allocations and frees. The operators
    // are called by name: unlike a new-expression, such a call may not be
    // removed by the optimiser.
    const test::AllocationCounter counter;
    void* block = ::operator new(sizeof(int));
    ::operator delete(block);
    ASSERT_EQ(counter.allocations(), 1u);
    ASSERT_EQ(counter.frees(), 1u);
  }

  Mixer mixer(AudioSettings{}, test::tone_factory());
  const auto music = [](std::uint32_t frequency) {
    return test::tone_file({{22050, 2, SampleFormat::S16}, 22050 * 3, frequency});  // loops every 3 s
  };
  mixer.play_bgm(music(330), "Field", 100, 100, 1000, 50);
  std::vector<float> out(Mixer::kBlockFrames * 2);
  std::uint64_t allocations = 0;
  std::uint64_t frees = 0;
  const std::size_t blocks = 10 * 44100 / Mixer::kBlockFrames;
  for (std::size_t i = 0; i < blocks; ++i) {
    if (i % 40 == 0) mixer.play_se(test::tone_file({{11025, 1, SampleFormat::S16}, 2000, 880}), "Step", 90, 120, 40);
    if (i % 70 == 5) mixer.play_se(test::tone_file({{44100, 2, SampleFormat::S16}, 30000, 660}), "Wind", 70, 100, 60);
    if (i == blocks / 2) mixer.play_bgm(music(440), "Battle", 100, 100, 500, 50);
    const test::AllocationCounter counter;
    mixer.render(out);
    allocations += counter.allocations();
    frees += counter.frees();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(frees, 0u);
  EXPECT_TRUE(mixer.music[1].decoder);  // the switch happened
}

}  // namespace
}  // namespace corvalen::audio
