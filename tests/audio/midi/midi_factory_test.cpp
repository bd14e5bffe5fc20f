/*
 * Checks how MIDI decoders are built, from the factory's table up to the mixer. One short chord is
 * opened with and without resampling, with and without a SoundFont, and finally played as
 * background music. The checks look at the wrapper, the format and whether any sound comes out,
 * not at the exact samples.
 */
#include "audio/decoders/midi/midi_factory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "audio/resample/resampler.hpp"
#include "support/audio/smf_builder.hpp"

namespace corvalen::test {
namespace {

using audio::AudioKind;
using audio::AudioSettings;
using audio::DecoderFactory;

// Key 64 is never released and key 60 only after 1920 ticks, two seconds at the default tempo, so
// the chord sounds through everything rendered here.
ByteVector held_chord() {
  return smf_file(0, 480, {SmfTrack().note_on(0, 0, 60, 100).note_on(0, 0, 64, 100).note_off(1920, 0, 60).end()});
}

TEST(MidiFactory, TheBuiltInTableBuildsFmDecodersThatWrapThemselves) {
  const auto& entry = DecoderFactory::built_in().entry(AudioKind::Midi);
  EXPECT_NE(entry.build, nullptr);
  EXPECT_EQ(entry.type_name, "midi");
  // The table does not ask for a resampler around this decoder, yet opening with resampling still
  // yields one, because the build function adds it.
  EXPECT_FALSE(entry.resampled);

  auto music = audio::open_decoder(held_chord(), {}, true);
  ASSERT_TRUE(music) << music.error().format_message();
  ASSERT_NE(dynamic_cast<audio::Resampler*>(music->get()), nullptr);
  EXPECT_EQ((*music)->type_name(), "midi");
  auto sound = audio::open_decoder(held_chord(), {}, false);
  ASSERT_TRUE(sound);
  EXPECT_EQ((*sound)->format(), (audio::AudioFormat{44100, 2, audio::SampleFormat::S16}));

  // A configured font that is not there plays through FM.
  AudioSettings with_font;
  with_font.soundfont = "/no/such/font.sf2";
  for (const AudioSettings& settings : {AudioSettings{}, with_font}) {
    auto decoder = audio::create_soundfont_midi_decoder(settings, false);
    ASSERT_TRUE(decoder->open(held_chord()));
    std::vector<std::uint8_t> out(4096);
    EXPECT_EQ(decoder->fill(out), 4096);
    EXPECT_TRUE(std::ranges::any_of(out, [](std::uint8_t b) { return b != 0; }));
  }
}

TEST(MidiFactory, MixerPlaysMidiAtItsTempoAndReportsMidiTicks) {
  audio::Mixer mixer(AudioSettings{});
  ASSERT_TRUE(mixer.play_bgm(held_chord(), "chord", 100, 150, 0, 50));
  EXPECT_EQ(mixer.music_type, "midi");
  // 441 stereo frames are 10 ms at 44100 Hz.
  std::vector<float> out(2 * 441);
  float loudest = 0.0f;
  for (int i = 0; i < 100; ++i) {  // one second
    mixer.render(out);
    for (const float sample : out) loudest = std::max(loudest, std::abs(sample));
  }
  EXPECT_GT(loudest, 0.01f);
  // 960 ticks a second at the default tempo, played at 150 %.
  EXPECT_NEAR(mixer.bgm_ticks(), 1440, 20);
}

}  // namespace
}  // namespace corvalen::test
