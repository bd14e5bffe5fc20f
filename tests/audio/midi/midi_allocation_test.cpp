// MIDI music renders on the host's audio thread: once play_bgm has opened
// it, ten seconds of the dense song (16 channels, pedalled chords, a loop
// and its tempo map) through the mixer allocate and free nothing.
#include <gtest/gtest.h>

#include <vector>

#include "audio/mixer/mixer.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 8000;  // the lowest rate the synthesiser takes

TEST(MidiRender, DenseSongThroughTheMixerAllocatesNothing) {
  audio::Mixer mixer(audio::AudioSettings{});
  mixer.output.rate = kRate;  // the synthesiser follows, and the test stays quick
  ASSERT_TRUE(mixer.play_bgm(dense_song(), "Dense", 100, 100, 500, 50));
  std::vector<float> out(audio::Mixer::kBlockFrames * 2);
  std::uint64_t allocations = 0;
  std::uint64_t frees = 0;
  for (std::size_t i = 0; i < 10 * kRate / audio::Mixer::kBlockFrames; ++i) {
    const AllocationCounter counter;
    mixer.render(out);
    allocations += counter.allocations();
    frees += counter.frees();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(frees, 0u);
  ASSERT_TRUE(mixer.music[0].decoder);
  EXPECT_EQ(mixer.music[0].decoder->format().rate, kRate);
  EXPECT_GE(mixer.music[0].decoder->loop_count(), 1);
}

}  // namespace
}  // namespace corvalen::test
