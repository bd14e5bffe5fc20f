// The SoundFont back-ends of MIDI music: the cache of engine fonts, the
// probe, and the order in which the factory tries the engine, the
// SoundFont library and FM.
#include <gtest/gtest.h>

#include "audio/decoders/midi/midi_factory.hpp"
#include "audio/decoders/sf2/sf2_engine_synth.hpp"
#include "audio/decoders/sf2/sf2_library_synth.hpp"
#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::test {
namespace {

namespace se = soundfont_engine;

// Built from an iterator pair, so zero bytes inside the binary file are kept instead of ending the
// string.
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// plain.sf2, streaming.sf3, a font only the SoundFont library takes (no
// preset at all) and a junk file.
class SoundFontFiles : public ::testing::Test {
 protected:
  SoundFontFiles() {
    for (const NamedFixture& fixture : soundfont_fixtures()) dir.write(fixture.name, text(fixture.bytes));
    // Without presets the engine refuses the font, which leaves it to the next back-end in line.
    Sf2Font empty = fixture_font(false);
    empty.presets.clear();
    dir.write("library_only.sf2", text(build_sf2(empty)));
    dir.write("junk.sf2", "RIFF\x10\0\0\0junk, not a SoundFont");
  }

  TempDir dir;
};

// Opens a song with the given settings and names the synthesiser that ended up playing it. The
// suffix " engine" comes from the synthesiser's class, not its name, so a test can tell which
// back-end was chosen even if names were to coincide.
std::string synth_name(const std::string& soundfont, bool fluidsynth = true) {
  audio::AudioSettings settings;
  settings.soundfont = soundfont;
  settings.fluidsynth = fluidsynth;
  const auto decoder = audio::create_soundfont_midi_decoder(settings, false);
  EXPECT_TRUE(decoder->open(fm_tour()));
  const auto* midi = dynamic_cast<const audio::MidiDecoder*>(decoder.get());
  if (midi == nullptr) return "not midi";
  const bool engine = dynamic_cast<const audio::Sf2EngineSynth*>(&midi->synth()) != nullptr;
  return std::string(midi->synth().name()) + (engine ? " engine" : "");
}

TEST_F(SoundFontFiles, TheFactoryTriesTheEngineThenTheLibraryThenFm) {
  EXPECT_EQ(synth_name(dir / "plain.sf2"), "sf2 engine");
  EXPECT_EQ(synth_name(dir / "streaming.sf3"), "sf3 engine");
  // The library is optional, so the expected name depends on whether it is available where the
  // test runs; without it the font falls through to FM.
  EXPECT_EQ(synth_name(dir / "library_only.sf2"), audio::soundfont_library_available() ? "fluidsynth" : "fmmidi");
  // A missing file, junk, disabled SoundFont playback and an empty path all end at FM: a bad font
  // setting must not stop the music.
  EXPECT_EQ(synth_name(dir / "missing.sf2"), "fmmidi");
  EXPECT_EQ(synth_name(dir / "junk.sf2"), "fmmidi");
  EXPECT_EQ(synth_name(dir / "plain.sf2", false), "fmmidi") << "SoundFont playback off";
  EXPECT_EQ(synth_name(""), "fmmidi");
}

// The probe has three outcomes: true for a compressed font, false for a plain one, and an error. A
// result holding false still counts as success, so the value has to be compared; testing the
// result itself only tells whether the probe failed.
TEST_F(SoundFontFiles, TheProbeTellsTheFormsApart) {
  EXPECT_EQ(audio::probe_soundfont(dir / "streaming.sf3"), true);
  EXPECT_EQ(audio::probe_soundfont(dir / "plain.sf2"), false);
  const auto missing = audio::probe_soundfont(dir / "missing.sf2");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), audio::AudioError::decode("soundfont open failed (" + (dir / "missing.sf2") +
                                                       "): SoundFont file is missing"));
  const auto junk = audio::probe_soundfont(dir / "junk.sf2");
  ASSERT_FALSE(junk);
  EXPECT_NE(std::get<audio::AudioError::Decode>(junk.error().value).message.find("not a supported SoundFont"),
            std::string::npos);
  // The explicit length of 7 keeps the zero byte inside the path. Such a path must be refused, not
  // cut to "a".
  EXPECT_FALSE(audio::probe_soundfont(std::string("a\0b.sf2", 7)));
}

TEST_F(SoundFontFiles, TheCacheKeepsOneFontAndPurgingDropsItsSamples) {
  auto first = audio::SoundFontCache::open(dir / "streaming.sf3");
  // The same file spelled differently; the cache has to normalise the path before comparing, or
  // the font would be loaded twice.
  auto again = audio::SoundFontCache::open(dir.path() + "//./streaming.sf3");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(*first, *again) << "equal paths share the cached font";
  {
    // The inner scope destroys the synthesiser before the purge. Samples pinned by a live
    // synthesiser survive purging, and the memory could then not fall to 0. The message sent is a
    // note-on packed from the low byte up: status 0x90, key 0x3C, velocity 0x64.
    auto synth = audio::Sf2EngineSynth::create(*first, 44100);
    ASSERT_TRUE(synth);
    (*synth)->send_short_message(0x643C90);
    std::vector<std::uint8_t> out(1024);
    // 1024 bytes are 256 stereo S16 frames.
    EXPECT_EQ((*synth)->render(out), 1024);
  }
  se::SfeFontStats before{};
  se::sfe_get_font_stats(*first, &before);
  EXPECT_GT(before.sample_memory, 0u);
  audio::purge_soundfont_cache();
  se::SfeFontStats purged{};
  se::sfe_get_font_stats(*first, &purged);
  EXPECT_EQ(purged.sample_memory, 0u);
  EXPECT_GT(purged.evictions, before.evictions);
  // Playing again reloads into the same font.
  auto reopened = audio::SoundFontCache::open(dir / "streaming.sf3");
  ASSERT_TRUE(reopened);
  // Purging drops the decoded samples but not the font object, so pointers obtained earlier stay
  // valid and its counters run on.
  EXPECT_EQ(*reopened, *first);
  {
    auto synth = audio::Sf2EngineSynth::create(*reopened, 44100);
    (*synth)->send_short_message(0x643C90);
  }
  se::SfeFontStats reloaded{};
  se::sfe_get_font_stats(*first, &reloaded);
  // Compared with the snapshot taken after the purge, so only the second note-on can have raised
  // the count.
  EXPECT_GT(reloaded.loads, purged.loads);
  // All three pointers are equal, but each open handed out its own reference, so each needs its
  // own release.
  for (se::SfeFont* font : {*first, *again, *reopened}) se::sfe_release_font(font);
}

TEST_F(SoundFontFiles, TheEngineBackEndRendersWholeFramesAtItsOwnFormat) {
  auto font = audio::SoundFontCache::open(dir / "plain.sf2");
  ASSERT_TRUE(font);
  // The requested 1000 Hz is raised to 8000 Hz, as the format below shows. Releasing the font
  // straight afterwards checks that the synthesiser holds a reference of its own.
  auto synth = audio::Sf2EngineSynth::create(*font, 1000);
  se::sfe_release_font(*font);
  ASSERT_TRUE(synth);
  EXPECT_EQ((*synth)->format(), (audio::AudioFormat{8000, 2, audio::SampleFormat::S16}));
  EXPECT_FALSE((*synth)->set_format({44100, 2, audio::SampleFormat::S16}));
  EXPECT_TRUE((*synth)->set_format({8000, 2, audio::SampleFormat::S16}));
  // A stereo S16 frame takes 4 bytes. Room for 3 bytes yields nothing, and 7 bytes yield one
  // frame, with the last 3 left unused.
  std::vector<std::uint8_t> out(7);
  EXPECT_EQ((*synth)->render(std::span(out).first(3)), 0);
  EXPECT_EQ((*synth)->render(out), 4);
  EXPECT_EQ((*synth)->name(), "sf2");
}

}  // namespace
}  // namespace corvalen::test
