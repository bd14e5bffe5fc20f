// MIDI music renders on the host's audio thread: once play_bgm has opened
// it, ten seconds of the dense song (16 channels, pedalled chords, a loop
// and its tempo map) through the mixer allocate and free nothing.
#include <gtest/gtest.h>

#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 8000;  // the lowest rate the synthesiser takes

TEST(MidiRender, DenseSongThroughTheMixerAllocatesNothing) {
  audio::Mixer mixer(audio::AudioSettings{});
  mixer.output.rate = kRate;  // the synthesiser follows, and the test stays quick
  ASSERT_TRUE(mixer.play_bgm(dense_song(), "Dense", 100, 100, 500, 50));
  const RenderAllocations counted = render_allocations(mixer, 10);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.frees, 0u);
  ASSERT_TRUE(mixer.music[0].decoder);
  EXPECT_EQ(mixer.music[0].decoder->format().rate, kRate);
  EXPECT_GE(mixer.music[0].decoder->loop_count(), 1);
}

}  // namespace
}  // namespace corvalen::test
