// The host stand-in playing the demo game and its other scripts into
// files, as a host would: the garden's module, the key patch's listener,
// the title music and SoundFonts. The demo's run with its input script is
// checked in tests/threads/stand_in_threads_test.cpp.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "ios/session/stand_in_run.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::ios::test {
namespace {

// The title screen, with its music, is up by then.
constexpr int kTitleTicks = 150;

TEST(StandInGarden, TheGardenPlaysItsModule) {
  // New Game, the talk to the elder, then "To the garden": map 2, whose
  // music is Garden.xm, by tick 280.
  const corvalen::test::TempDir out;
  ASSERT_EQ(run_demo(out, 360, "demo-garden.input", 0), 0);
  expect_music_heard(out.path(), "Garden", "mod");
}

// The village's listener plays the key patch's script, which registers K;
// each press pushes 7, which the listener reads through the music position
// while the village's MIDI song plays on.
TEST(StandInKeys, TheListenerHearsEachPressOfK) {
  const corvalen::test::TempDir out;
  ASSERT_EQ(run_demo(out, 300, "demo-keys.input", 0), 0);
  std::ifstream state_file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  const nlohmann::json& numbers = state["data"]["sampleNumbers"];
  EXPECT_EQ(numbers.value("v[42]", 0), 7);
  EXPECT_EQ(numbers.value("v[43]", 0), 2) << "one value a press";
  expect_music_heard(out.path(), "Village", "midi");
}

TEST(StandInTitle, PlaysTheTitleMusic) {
  const corvalen::test::TempDir out;
  ASSERT_EQ(run_demo(out, kTitleTicks, "", 0), 0);
  std::ifstream state_file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["bgm_name"], "Dawn");
  EXPECT_EQ(state["bgm_type"], "ogg");
  EXPECT_GT(state["audio_frames"].get<std::int64_t>(), 0);
  const auto wav_bytes = corvalen::test::read_whole_file(out / "audio.wav");
  ASSERT_TRUE(wav_bytes);
  const auto sound = corvalen::test::read_wav(*wav_bytes);
  ASSERT_TRUE(sound);
  EXPECT_GT(audio_peak(*sound), kAudible);
}

// New Game on the title, then command 13 (refresh caches) while the village
// music plays through the SoundFont `font`; the log's lines that say the
// SoundFont could not be used.
int soundfont_run(const corvalen::test::TempDir& out, const std::string& font, nlohmann::json& state) {
  out.write("script.input", "150 key 40 tap\n200 command 13 0\n");
  EXPECT_EQ(run_demo(out, kTicks, out / "script.input", 0, " --soundfont '" + font + "'"), 0);
  std::ifstream state_file(out / "engine_state.json");
  state = nlohmann::json::parse(state_file, nullptr, false);
  int unavailable = 0;
  std::ifstream log(out / "log.txt");
  for (std::string line; std::getline(log, line);) {
    unavailable += line.find("SoundFont unavailable (falling back to built-in FM MIDI synth): ") != std::string::npos;
  }
  return unavailable;
}

// The report names the synthesiser and the font's file name, not its folder.
TEST(StandInSoundFont, TheVillageMusicPlaysThroughTheFont) {
  const corvalen::test::TempDir out;
  for (const corvalen::test::NamedFixture& fixture : corvalen::test::soundfont_fixtures()) {
    out.write(fixture.name, std::string(fixture.bytes.begin(), fixture.bytes.end()));
  }
  for (const auto& [font, synth] : {std::pair{"plain.sf2", "sf2"}, std::pair{"streaming.sf3", "sf3"}}) {
    nlohmann::json state;
    EXPECT_EQ(soundfont_run(out, out / font, state), 0);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["bgm_type"], "midi");
    EXPECT_EQ(state["bgm_synth"], synth);
    EXPECT_EQ(state["bgm_soundfont"], font);
    EXPECT_GT(state["audio_frames"].get<std::int64_t>(), 0);
  }
}

TEST(StandInSoundFont, AJunkFontIsReportedOnceAndFmPlays) {
  const corvalen::test::TempDir out;
  out.write("bad.sf2", "RIFF\x20 junk, not a SoundFont at all");
  nlohmann::json state;
  EXPECT_EQ(soundfont_run(out, out / "bad.sf2", state), 1);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["bgm_type"], "midi");
  EXPECT_EQ(state["bgm_synth"], "fmmidi");
  EXPECT_EQ(state["bgm_soundfont"], "");
  const auto wav_bytes = corvalen::test::read_whole_file(out / "audio.wav");
  ASSERT_TRUE(wav_bytes);
  const auto sound = corvalen::test::read_wav(*wav_bytes);
  ASSERT_TRUE(sound);
  EXPECT_GT(audio_peak(*sound), kAudible) << "the music plays through FM";
}

}  // namespace
}  // namespace corvalen::ios::test
