// Loud General MIDI through every synthesiser as the game hears it (the
// mixer at 44100 Hz): a battle theme at full volume keeps its shape
// instead of being cut flat, and the FM kit's noise drums keep their
// energy out of the top of the band.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/audio/sound_measures.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 44100;

struct Played {
  std::string synth;
  WavSound sound;
};

// The first `seconds` of a song through the mixer, with the SoundFont at
// `soundfont` (none: FM).
Played play(const ByteVector& song, const std::string& soundfont, double seconds) {
  audio::AudioSettings settings;
  settings.soundfont = soundfont;
  // The mixer's decoder is resampled: its synthesiser is named by one
  // opened without.
  const auto direct = audio::open_decoder(song, settings, false);
  const auto* midi = direct ? dynamic_cast<const audio::MidiDecoder*>(direct->get()) : nullptr;
  std::string synth = midi != nullptr ? std::string(midi->synth().name()) : "";
  audio::Mixer mixer(settings);
  EXPECT_TRUE(mixer.play_bgm(song, "Battle", 100, 100, 0, 50));
  return {std::move(synth), render_mixer(mixer, static_cast<std::size_t>(kRate * seconds))};
}

double rms_dbfs(const WavSound& sound) {
  double energy = 0;
  for (const std::int16_t sample : sound.samples) energy += static_cast<double>(sample) * sample;
  return 10 * std::log10(energy / static_cast<double>(sound.samples.size()) / (32768.0 * 32768.0));
}

TEST(SynthHeadroom, ALoudDenseSongIsLoudWithoutFlatTops) {
  TempDir dir;
  for (const NamedFixture& fixture : soundfont_fixtures()) {
    dir.write(fixture.name, std::string(fixture.bytes.begin(), fixture.bytes.end()));
  }
  struct Case {
    std::string soundfont;
    std::string synth;
  };
  for (const Case& c : {Case{"", "fmmidi"}, Case{dir / "plain.sf2", "sf2"}, Case{dir / "streaming.sf3", "sf3"}}) {
    SCOPED_TRACE(c.synth);
    const Played played = play(loud_dense_song(), c.soundfont, 3.2);
    EXPECT_EQ(played.synth, c.synth);
    EXPECT_EQ(flat_top_samples(played.sound), 0u);
    EXPECT_GT(rms_dbfs(played.sound), -16.0) << "headroom, not a quiet song";
  }
}

TEST(SynthHeadroom, FmNoiseDrumsStayBelow16kHz) {
  const WavSound drums = play(drum_groove(), "", 3.2).sound;
  EXPECT_LT(energy_share_above(drums, 16000), 0.01);
  EXPECT_GT(energy_share_above(drums, 4000), 0.02) << "the cymbals still hiss";
  EXPECT_LT(energy_share_above(play(loud_dense_song(), "", 3.2).sound, 16000), 0.01);
}

}  // namespace
}  // namespace corvalen::test
