// The FM synthesiser's goldens, rendered at 22050 Hz from songs the SMF
// builder writes: a pedalled and bent piano, the drum kit with its hi-hat
// cuts, and a looping song through the mixer, its loop heard twice.
#include <gtest/gtest.h>

#include "audio/decoders/midi/midi_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 22050;

WavSound played(const ByteVector& song, double seconds) {
  auto decoder = audio::create_fm_midi_decoder(false);
  EXPECT_TRUE(decoder->set_format({kRate, 2, audio::SampleFormat::S16}));
  EXPECT_TRUE(decoder->open(song));
  return looping_read(*decoder, static_cast<std::size_t>(kRate * seconds));
}

TEST(FmGolden, PianoChordsWithPedalAndBend) {
  EXPECT_TRUE(matches_golden_sound("audio", "FmPianoChordsWithPedalAndBend", played(piano_chords_with_pedal_and_bend(), 2.2)));
}

TEST(FmGolden, DrumKitHiHatCuts) {
  EXPECT_TRUE(matches_golden_sound("audio", "FmDrumKitHiHatCuts", played(drum_kit_hihat_cuts(), 2.2)));
}

TEST(FmGolden, LoopMarkerTwoPassesThroughTheMixer) {
  audio::Mixer mixer(audio::AudioSettings{});
  mixer.output.rate = kRate;
  ASSERT_TRUE(mixer.play_bgm(loop_marker_song(), "Loop", 100, 100, 0, 50));
  const WavSound sound = render_mixer(mixer, kRate * 16 / 10);  // the intro and the loop twice
  EXPECT_GE(mixer.music[0].decoder ? mixer.music[0].decoder->loop_count() : 0, 1);
  EXPECT_TRUE(matches_golden_sound("audio", "FmLoopMarkerTwoPasses", sound));
}

}  // namespace
}  // namespace corvalen::test
