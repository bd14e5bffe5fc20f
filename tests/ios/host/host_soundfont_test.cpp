// The SoundFont the host hands over: the checks of set-soundfont, the
// reload at the start, the purge of command 13 and the step of session
// creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "audio/decoders/sf2/sf2_engine_synth.hpp"
#include "audio/decoders/sf2/sf2_library_synth.hpp"
#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "ios/session/session_fixture.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"

namespace corvalen::ios::test {
namespace {

namespace se = soundfont_engine;

// Owns a copy of the text, so a line can still be compared after the callback that delivered it
// has returned.
struct LogLine {
  std::int32_t level;
  std::string message;
};

// The callback is a plain function, so the list to fill comes in through `user`. That list has to
// outlive the handle that holds the pointer, which is why the test declares it before the handle.
void record_log(void* user, std::int32_t level, const char* message) {
  static_cast<std::vector<LogLine>*>(user)->push_back({level, message});
}

class SoundFontHostTest : public SessionTest {
 protected:
  // Lays out one file for each way a path can pass or fail: an upper-case extension, a name that
  // is nothing but the extension, a right extension over junk, wrong extensions, and a directory
  // named like a font.
  SoundFontHostTest() {
    for (const corvalen::test::NamedFixture& f : corvalen::test::soundfont_fixtures()) write(f.name, f.bytes);
    write("PLAIN.SF2", corvalen::test::soundfont_fixtures()[0].bytes);
    write(".sf2", corvalen::test::soundfont_fixtures()[0].bytes);
    // A well-formed font without presets. The cases below expect it to open only where the
    // SoundFont library is available.
    corvalen::test::Sf2Font empty = corvalen::test::fixture_font(false);
    empty.presets.clear();
    write("library_only.sf2", corvalen::test::build_sf2(empty));
    folder.write("junk.sf2", "RIFF junk");
    folder.write("junk.sf3", "RIFF junk");
    folder.write("font.dls", "DLS");
    folder.write("font.sf", "SF");
    folder.make_dir("folder.sf2");
  }

  // The string is built from the iterator range, not from a C string, so zero bytes within the
  // font are kept.
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    folder.write(name, std::string(bytes.begin(), bytes.end()));
  }

  // The mixer is only reachable inside the with_mixer call, so the settings are copied out there
  // and returned by value.
  static audio::AudioSettings mixer_settings(RuntimeHandle& handle) {
    audio::AudioSettings settings;
    runtime_of(handle).audio().with_mixer([&](const audio::Mixer& mixer) { settings = mixer.settings; });
    return settings;
  }
};

// The cases share one handle and run in order. A good font is set before several of the refused or
// blank paths, so the empty result proves that the earlier font was dropped and not merely never
// set.
TEST_F(SoundFontHostTest, SetSoundfontChecksThePathAndConfiguresTheMixer) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  const std::string plain = folder / "plain.sf2";
  struct Case {
    // No value stands for a NULL path, which clears the font just as a blank text does.
    std::optional<std::string> path;
    std::int32_t result;
    std::string configured;  // the mixer's SoundFont afterwards
    std::string error;
  };
  // The last case depends on the build: with the library the font without presets is taken,
  // without it the open fails with a message.
  const bool library = audio::soundfont_library_available();
  const std::vector<Case> cases = {
      {plain, 0, plain, ""},
      {std::nullopt, 0, "", ""},
      {plain, 0, plain, ""},
      {"  \t", 0, "", ""},
      {" " + (folder / "PLAIN.SF2") + " ", 0, folder / "PLAIN.SF2", ""},
      {folder / "streaming.sf3", 0, folder / "streaming.sf3", ""},
      {folder / "font.dls", -1, "", "Unsupported SoundFont format (expected .sf2 or .sf3): " + (folder / "font.dls")},
      {folder / ".sf2", -1, "", "Unsupported SoundFont format (expected .sf2 or .sf3): " + (folder / ".sf2")},
      {plain, 0, plain, ""},
      {folder / "missing.sf2", -1, "", "SoundFont file not found: " + (folder / "missing.sf2")},
      {folder / "junk.sf3", -1, "",
       "soundfont open failed (" + (folder / "junk.sf3") + "): not a supported SoundFont (SF2/SF3) or MIDI file"},
      {folder / "library_only.sf2", library ? 0 : -1, library ? folder / "library_only.sf2" : "",
       library ? "" : "soundfont open failed (" + (folder / "library_only.sf2") +
                          "): not a supported SoundFont (SF2/SF3) or MIDI file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.value_or("NULL"));
    EXPECT_EQ(qmcorvalen_set_soundfont(handle.get(), c.path ? c.path->c_str() : nullptr), c.result);
    // A success has to leave an empty error even when the case before it failed, so the call
    // resets the thread's text.
    EXPECT_EQ(std::string(qmcorvalen_last_error(nullptr)), c.error);
    EXPECT_EQ(mixer_settings(*handle).soundfont, c.configured);
    EXPECT_EQ(runtime_of(*handle).soundfont_path().value_or(""), c.configured);
  }
  EXPECT_EQ(qmcorvalen_set_soundfont(nullptr, plain.c_str()), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_set_soundfont: runtime is NULL");
}

// A font that was good when set can be gone by the start. The start must then still succeed, with
// an empty font in the mixer and a warning.
TEST_F(SoundFontHostTest, TheStartLoadsTheFontAgainOrWarnsAndPlaysFm) {
  std::vector<LogLine> lines;
  RuntimeConfig config = make_config(demo.c_str(), save_root.c_str());
  config.new_game = 1;
  HandlePtr handle = create(config, &record_log, &lines);
  const std::string font = folder / "plain.sf2";
  ASSERT_EQ(qmcorvalen_set_soundfont(handle.get(), font.c_str()), 0);
  // Removed after set-soundfont has accepted it, so the failure can only come from the second
  // load.
  std::filesystem::remove(font);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  EXPECT_EQ(mixer_settings(*handle).soundfont, "");
  const std::string warning =
      "SoundFont unavailable at start (falling back to FM synth): SoundFont file not found: " + font;
  // Counted by exact text and level, since the log may hold other lines; one match shows that the
  // warning is not repeated.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == 1 && l.message == warning; }),
            1);
  // Set while running: the game's settings show it.
  const std::string sf3 = folder / "streaming.sf3";
  ASSERT_EQ(qmcorvalen_set_soundfont(handle.get(), sf3.c_str()), 0);
  // A reference into the running game's settings, so the later checks see what the next
  // set-soundfont call writes there.
  const runtime::AudioConfig& audio = runtime::GameParts(runtime_of(*handle).player()->game()).user_config.audio;
  EXPECT_EQ(audio.soundfont.value, sf3);
  EXPECT_TRUE(audio.fluidsynth.value);
  EXPECT_EQ(qmcorvalen_set_soundfont(handle.get(), "   "), 0);
  EXPECT_EQ(audio.soundfont.value, "");
}

TEST_F(SoundFontHostTest, CommandThirteenPurgesTheCachedFont) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  const std::string font = folder / "streaming.sf3";
  ASSERT_EQ(qmcorvalen_set_soundfont(handle.get(), font.c_str()), 0);
  // Opens the same path to get at the font that the statistics calls need. This open is paired
  // with the release at the end of the test.
  auto cached = audio::SoundFontCache::open(font);
  ASSERT_TRUE(cached);
  {
    // Playing a note makes the font load samples, which gives the purge something to evict. The
    // message is a MIDI note-on, lowest byte first: status 0x90, key 0x3C, velocity 0x64. The
    // synth is gone before the purge, because it lives in this block.
    auto synth = audio::Sf2EngineSynth::create(*cached, 44100);
    ASSERT_TRUE(synth);
    (*synth)->send_short_message(0x643C90);
  }
  se::SfeFontStats before{};
  se::sfe_get_font_stats(*cached, &before);
  EXPECT_EQ(qmcorvalen_command(handle.get(), 13, 0), 0);
  se::SfeFontStats after{};
  se::sfe_get_font_stats(*cached, &after);
  // Both checks are needed: the eviction count shows that the command did the work, the zero that
  // no sample data stayed behind.
  EXPECT_GT(after.evictions, before.evictions);
  EXPECT_EQ(after.sample_memory, 0u);
  se::sfe_release_font(*cached);
}

TEST_F(SoundFontHostTest, SessionCreationHandsOverTheRecordsFont) {
  struct Case {
    std::string file;
    std::string configured;
    bool warned;
  };
  // Only a file with an accepted extension that fails to open gives a warning. A wrong extension
  // or a directory is passed over silently, and the session has no font.
  const std::vector<Case> cases = {
      {folder / "PLAIN.SF2", folder / "PLAIN.SF2", false},
      {folder / "junk.sf2", "", true},
      {folder / "font.sf", "", false},
      {folder / "folder.sf2", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    recorder.logs.clear();
    HostInitRecord record = record_for(demo, R"({"startup_logos":0})");
    // The record holds a bare pointer; the case's string stays alive until the session is built.
    record.soundfont = c.file.c_str();
    const HostCallbacks callbacks = recorder.callbacks();
    SessionPtr session = build(record, &callbacks);
    ASSERT_NE(session, nullptr) << "the session is made all the same";
    EXPECT_EQ(mixer_settings(*session->runtime).soundfont, c.configured);
    std::size_t warnings = 0;
    for (const HostLogLine& line : recorder.logs) {
      // Matched by its beginning, because the rest of the line gives the reason for the failure.
      if (line.message.starts_with("SoundFont unavailable (falling back to built-in FM MIDI synth): ")) {
        EXPECT_EQ(line.level, 2);
        EXPECT_EQ(line.tag, "corvalen");
        ++warnings;
      }
    }
    EXPECT_EQ(warnings, c.warned ? 1u : 0u);
  }
}

}  // namespace
}  // namespace corvalen::ios::test
