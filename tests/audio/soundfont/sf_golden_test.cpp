// The SoundFont goldens, played through the mixer at 22050 Hz from files
// the SF2 builder writes: the pedalled and bent chords on the plain font,
// and drums over a looped organ, the song's loop heard three times, on the
// streaming font.
#include <gtest/gtest.h>

#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/audio/smf_builder.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kRate = 22050;

// Kick, snare and hi-hats (the open one cut by the closed) over an organ
// held past its sample's end; the loop starts on the second beat.
ByteVector drums_and_loop() {
  SmfScore s;
  s.note(0, 900, 0, 60, 100).note(0, 900, 0, 67, 90);
  s.at(480, {0xB0, 111, 0});
  for (std::uint32_t beat = 0; beat < 2; ++beat) {
    const std::uint32_t at = beat * 480;
    s.note(at, 100, 9, 36, 120).note(at + 240, 100, 9, 38, 110);
    s.note(at, 60, 9, 42, 90).note(at + 120, 60, 9, 42, 80).note(at + 360, 200, 9, 46, 90);
  }
  s.note(950, 10, 9, 42, 1);
  return smf_file(0, 480, {s.track()});
}

WavSound played(const std::string& soundfont, const ByteVector& song, double seconds) {
  audio::AudioSettings settings;
  settings.soundfont = soundfont;
  audio::Mixer mixer(settings);
  mixer.output.rate = kRate;
  EXPECT_TRUE(mixer.play_bgm(song, "Music", 100, 100, 0, 50));
  return render_mixer(mixer, static_cast<std::size_t>(kRate * seconds));
}

class SoundFontGolden : public ::testing::Test {
 protected:
  SoundFontGolden() {
    for (const NamedFixture& fixture : soundfont_fixtures()) {
      dir.write(fixture.name, std::string(fixture.bytes.begin(), fixture.bytes.end()));
    }
  }
  TempDir dir;
};

TEST_F(SoundFontGolden, PlainChordWithPedalAndBend) {
  EXPECT_TRUE(matches_golden_sound("audio", "SoundFontPlainChordWithPedalAndBend",
                                   played(dir / "plain.sf2", piano_chords_with_pedal_and_bend(), 2.2)));
}

TEST_F(SoundFontGolden, StreamingDrumsAndLoops) {
  EXPECT_TRUE(matches_golden_sound("audio", "SoundFontStreamingDrumsAndLoops",
                                   played(dir / "streaming.sf3", drums_and_loop(), 2.0)));
}

}  // namespace
}  // namespace corvalen::test
