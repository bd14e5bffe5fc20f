/*
 * Checks how requests for music and sounds become calls on the audio backend, with a recording
 * backend that writes each call down as a line of text. The saved system record carries the
 * current music from one request to the next, and the sound memory carries found places and failed
 * loads. Because of this shared state the steps inside a test depend on their order, and each look
 * at the calls also empties the list. The last part covers which music and sounds are stored as
 * overrides of the database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lcf/database/system.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/sound/sound_front.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/temp_dir.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::runtime {
namespace {

using Calls = std::vector<std::string>;

// A game folder with one music file, one sound file and a "(Chime)" sound.
class SoundFrontTest : public ::testing::Test {
 protected:
  SoundFrontTest() {
    for (const char* path : {"game/Music/Town.ogg", "game/Sound/Beep.wav", "game/Sound/(Chime).wav"})
      dir.write(path, "data");
    files.game_view = *files.root_view.open_archive_view("file://" + (dir / "game"));
    files.saves_in_game_dir = true;
  }
  // The calls since the last look.
  Calls take() { return std::exchange(audio.calls, {}); }

  test::TempDir dir;
  vfs::GameFileSystem files;
  test::RecordingAudio audio;
  GameLog log;
  SoundFiles memory;
  // Declared after the four members it is built from, since members are initialised in declaration
  // order. The tests read the audio calls, log, files and memory directly to see what a request
  // through this context left in them.
  SoundContext context{audio, files, log, memory};
  lcf::SaveSystem system;
};

TEST_F(SoundFrontTest, SameMusicOnlyChangesWhatDiffers) {
  // The recorded line gives the file, the name, then fade-in, volume, tempo and balance. Tempo and
  // balance are not set here and come out as their defaults, 100 and 50.
  play_bgm(system, {.name = "Town", .fadein = 500, .volume = 80}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "play_bgm_file Town.ogg Town 500 80 100 50"}));
  // The name matches the current music, so the track keeps playing: the fade-in of 900 has no
  // effect and only the volume, 80 to 60, makes a call.
  play_bgm(system, {.name = "Town", .fadein = 900, .volume = 60}, context);
  EXPECT_EQ(take(), (Calls{"set_bgm_volume 60"}));
  play_bgm(system, {.name = "Town", .volume = 60, .tempo = 120, .balance = 10}, context);
  EXPECT_EQ(take(), (Calls{"set_bgm_tempo 120", "set_bgm_balance 10"}));
  EXPECT_EQ(system.current_music, (lcf::Music{.name = "Town", .volume = 60, .tempo = 120, .balance = 10}));

  fade_out_bgm(system, 1000, false, audio);
  EXPECT_EQ(take(), (Calls{"fade_out_bgm 1000"}));
  EXPECT_TRUE(system.music_stopping);
  // The same request as before the fade-out, but music_stopping is set, so the track is started
  // anew instead of being compared field by field. Starting it clears the flag.
  play_bgm(system, {.name = "Town", .volume = 60, .tempo = 120, .balance = 10}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "play_bgm_file Town.ogg Town 0 60 120 10"}));
  EXPECT_FALSE(system.music_stopping);

  // With true as third argument the fade-out also puts "(OFF)" in the record, where false above
  // left the name in place.
  fade_out_bgm(system, 200, true, audio);
  EXPECT_EQ(system.current_music.name, "(OFF)");
  // Drops the fade-out call so that the next check sees only the stop.
  take();
  stop_bgm(system, audio);
  EXPECT_EQ(take(), (Calls{"stop_bgm"}));
  EXPECT_TRUE(log.records().empty());
}

TEST_F(SoundFrontTest, UnmatchedNamesAndSilence) {
  // A name in parentheses that matches no file means silence, so nothing is played after the
  // stops.
  play_bgm(system, {.name = "(Quiet)"}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "stop_bgm"}));
  // Without parentheses an unmatched name is no silence: it is still played, as data of 0 bytes.
  play_bgm(system, {.name = "Missing"}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "play_bgm_data Missing 0 bytes 0 100 100 50"}));
  play_bgm(system, {.name = ""}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm"}));
  EXPECT_EQ(system.current_music.name, "(OFF)");

  EXPECT_TRUE(is_silent_music_name("", files));
  EXPECT_TRUE(is_silent_music_name("(OFF)", files));
  EXPECT_TRUE(is_silent_music_name("(Quiet)", files));
  EXPECT_FALSE(is_silent_music_name("Missing", files));
  EXPECT_FALSE(is_silent_music_name("Town", files));
  // Parentheses alone do not make a name silent. "(Chime)" has a file and is played, while
  // "(Gone)" has none.
  EXPECT_FALSE(is_silent_sound_name("(Chime)", files));
  EXPECT_TRUE(is_silent_sound_name("(Gone)", files));
}

TEST_F(SoundFrontTest, ValuesAreClamped) {
  // Each value leaves its range on one side: fade-in 20000 becomes 10000, volume 150 becomes 100,
  // tempo 5 becomes 10 and balance -3 becomes 0.
  play_bgm(system, {.name = "Town", .fadein = 20000, .volume = 150, .tempo = 5, .balance = -3}, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "play_bgm_file Town.ogg Town 10000 100 10 0"}));
  // Covers the other ends: tempo 500 becomes 400 and balance 200 becomes 100.
  play_sound({.name = "Beep", .volume = 101, .tempo = 500, .balance = 200}, false, context);
  EXPECT_EQ(take(), (Calls{"play_se_file Beep.wav Beep 100 400 100"}));
}

TEST_F(SoundFrontTest, SoundRules) {
  // stop_all decides whether a silent name cuts off the sounds that are playing: "(OFF)" and
  // "(Gone)" give stop_all_se only when it is true. An empty name or a volume of 0 makes no call
  // even then, and a name that does play, such as "Gone", does not stop the others.
  const struct {
    lcf::Sound sound;
    bool stop_all;
    Calls calls;
  } cases[] = {
      {{.name = ""}, true, {}},
      {{.name = "(OFF)"}, true, {"stop_all_se"}},
      {{.name = "(OFF)"}, false, {}},
      {{.name = "Beep", .volume = 0}, true, {}},
      {{.name = "(Chime)"}, false, {"play_se_file (Chime).wav (Chime) 100 100 50"}},
      {{.name = "(Gone)"}, true, {"stop_all_se"}},
      {{.name = "(Gone)"}, false, {}},
      {{.name = "Gone", .volume = 30}, true, {"play_se_data Gone 0 bytes 30 100 50"}},
  };
  for (const auto& c : cases) {
    play_sound(c.sound, c.stop_all, context);
    EXPECT_EQ(take(), c.calls) << c.sound.name;
  }
  // A volume of 0 looks nothing up: no miss is recorded.
  const auto misses = files.missing_assets().size();
  play_sound({.name = "Nowhere", .volume = 0}, true, context);
  EXPECT_EQ(files.missing_assets().size(), misses);
}

TEST_F(SoundFrontTest, FailuresAreWarnedOnceAndRememberedUntilCleared) {
  audio.fail_files = true;
  const auto play_all = [&] {
    // Without this stop, the second round would find Town still current and only compare its
    // values, so it would not try the file again.
    stop_bgm(system, audio);
    play_bgm(system, {.name = "Town", .volume = 40}, context);
    play_sound({.name = "Beep"}, false, context);
    play_sound({.name = "Gone"}, false, context);
    play_sound({.name = "(Gone)"}, true, context);
  };
  play_all();
  // The first stop comes from stop_bgm itself, the second from play_bgm clearing the way for the
  // new track.
  EXPECT_EQ(take(), (Calls{"stop_bgm", "stop_bgm", "play_bgm_file Town.ogg Town 0 40 100 50",
                           "play_se_file Beep.wav Beep 100 100 50", "play_se_data Gone 0 bytes 100 100 50",
                           "stop_all_se"}));
  const auto misses = files.missing_assets().size();

  // Known failures play nothing from a file and look nothing up; what
  // stands for a missing file still happens.
  play_all();
  EXPECT_EQ(take(), (Calls{"stop_bgm", "stop_bgm", "play_se_data Gone 0 bytes 100 100 50", "stop_all_se"}));
  EXPECT_EQ(files.missing_assets().size(), misses);
  // The record names Town although its file failed to load: it holds what was asked for, not what
  // is heard.
  EXPECT_EQ(system.current_music, (lcf::Music{.name = "Town", .volume = 40}));

  // One warning each; none for a name that means silence.
  const std::vector<std::string> want = {
      "Music/Town cannot be loaded (audio decode error: read failed); it is not tried again until the caches are "
      "refreshed",
      "Sound/Beep cannot be loaded (audio decode error: read failed); it is not tried again until the caches are "
      "refreshed",
      "Sound/Gone cannot be loaded (not found); it is not tried again until the caches are refreshed",
  };
  // Stops the test here on a wrong count, because the loop below indexes the records by position.
  ASSERT_EQ(log.records().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(log.records()[i].level, lcf::LogLevel::Warning);
    EXPECT_EQ(log.records()[i].text, want[i]);
  }

  // Both lines are needed: forgetting the failures lets the files be tried again, and the backend
  // must accept them for the retry to succeed.
  memory.clear();
  audio.fail_files = false;
  play_all();
  EXPECT_EQ(take(), (Calls{"stop_bgm", "stop_bgm", "play_bgm_file Town.ogg Town 0 40 100 50",
                           "play_se_file Beep.wav Beep 100 100 50", "play_se_data Gone 0 bytes 100 100 50",
                           "stop_all_se"}));
}

// A found file is opened again where it was found, until that place stops
// answering: the file went, or another language's folder comes first.
TEST_F(SoundFrontTest, FoundFilesAreOpenedWhereTheyWereFound) {
  dir.write("game/Language/fr/Sound/Beep.ogg", "data");
  files.translation.root = *files.root_view.open_archive_view("file://" + (dir / "game/Language"));
  const auto beep = [&] {
    play_sound({.name = "Beep"}, false, context);
    return take();
  };
  EXPECT_EQ(beep(), (Calls{"play_se_file Beep.wav Beep 100 100 50"}));
  EXPECT_EQ(beep(), (Calls{"play_se_file Beep.wav Beep 100 100 50"}));
  // The remembered place of Beep.wav no longer comes first, so the French folder's file wins even
  // though the old one still exists.
  files.translation.active_language.id = "fr";
  EXPECT_EQ(beep(), (Calls{"play_se_file Beep.ogg Beep 100 100 50"}));
  files.translation.active_language.id.clear();
  EXPECT_EQ(beep(), (Calls{"play_se_file Beep.wav Beep 100 100 50"}));
  // With the file gone the remembered place is dropped, the new search finds nothing, and Beep
  // moves from the known places to the known failures.
  std::filesystem::remove(dir / "game/Sound/Beep.wav");
  EXPECT_EQ(beep(), (Calls{"play_se_data Beep 0 bytes 100 100 50"}));
  EXPECT_TRUE(memory.failures.find("Sound", "Beep"));
  EXPECT_FALSE(memory.places.find("Sound", "Beep"));
}

TEST_F(SoundFrontTest, MemorizedMusicPlaysLikeAnyOther) {
  system.stored_music = {.name = "Town", .volume = 70};
  play_memorized_bgm(system, context);
  EXPECT_EQ(take(), (Calls{"stop_bgm", "play_bgm_file Town.ogg Town 0 70 100 50"}));
  EXPECT_EQ(system.current_music, system.stored_music);
}

TEST_F(SoundFrontTest, SystemOverridesClearedWhenEqualToTheDatabase) {
  lcf::System database;
  database.inn_music = {.name = "Inn", .volume = 90};
  database.item_se = {.name = "Item", .tempo = 110};
  // Number 2 selects the inn music. Volume 80 differs from the database's 90, so the override is
  // stored.
  set_system_bgm(system, 2, {.name = "Inn", .volume = 80}, database, log);
  EXPECT_EQ(system.inn_music, (lcf::Music{.name = "Inn", .volume = 80}));
  // Now equal to the database in every field, so the override is emptied. Matching by name alone
  // would have cleared the one above too.
  set_system_bgm(system, 2, {.name = "Inn", .volume = 90}, database, log);
  EXPECT_EQ(system.inn_music.name, "");
  set_system_bgm(system, 6, {.name = "End"}, database, log);
  EXPECT_EQ(system.gameover_music.name, "End");

  set_system_se(system, 11, {.name = "Item", .tempo = 100}, database, log);
  EXPECT_EQ(system.item_se.name, "Item");
  set_system_se(system, 11, {.name = "Item", .tempo = 110}, database, log);
  EXPECT_EQ(system.item_se.name, "");
  set_system_se(system, 0, {.name = "Tick"}, database, log);
  EXPECT_EQ(system.cursor_se.name, "Tick");
  EXPECT_TRUE(log.records().empty());

  // Numbers outside the range, 7 for music and -1 for sounds, change nothing in the record and add
  // one log entry each.
  const lcf::SaveSystem before = system;
  set_system_bgm(system, 7, {.name = "X"}, database, log);
  set_system_se(system, -1, {.name = "X"}, database, log);
  EXPECT_EQ(system, before);
  EXPECT_EQ(log.records().size(), 2u);
}

}  // namespace
}  // namespace corvalen::runtime
