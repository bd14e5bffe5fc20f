/*
 * Pins how an argument list becomes a LaunchConfig, mostly through tables whose rows run_cases
 * parses behind a program name and hands to the row's own check. Rows that mix run options with
 * display options show that the two kinds are read in separate passes over the same list, so a
 * word one pass consumed or never reached can still count in the other. The last two tests drive
 * CmdlineParser directly, one to start from prepared user settings, the other to watch its
 * position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "cli_cases.hpp"

namespace corvalen::player::test {
namespace {

using Strings = std::vector<std::string>;

TEST(CommandLine, EmptyListsGiveTheDefaultsAndStillRunTheEnginePass) {
  // Both lists go straight to parse_command_line, as the parse helper would add a program name and
  // the wholly empty list could not be tried.
  for (const auto& args : {Strings{}, Strings{"corvalen-player"}}) {
    const auto config = parse_command_line(args);
    EXPECT_EQ(config.command_line, "");
    EXPECT_FALSE(config.seed);
    EXPECT_FALSE(config.config_path);
    EXPECT_EQ(config.battle_test, BattleTestArgs{});
    // Fullscreen is on by default, which lets later rows prove a window option by finding it off.
    EXPECT_TRUE(config.user.video.fullscreen.value);
    EXPECT_EQ(config.game.engine_flags, 0);
    EXPECT_FALSE(config.game.patch_settings_given);
  }
}

TEST(CommandLine, KeepsTheArgumentsEachFollowedByOneBlank) {
  // The program name is left out, and the blank also follows the last argument, so the text ends
  // in one.
  EXPECT_EQ(parse({"--headless", "--seed", "5"}).command_line, "--headless --seed 5 ");
  EXPECT_EQ(version_text(), "Corvalen 1.0.0");
}

// The legacy battletest word finds its values by place: with a, b, 7, 1, 2, 3 the first two are
// skipped, 7 is the troop, and a later --battle-test 9 changes nothing. Behind another option the
// word still turns the battle test on, but the 7 is not read and the troop is 0.
TEST(CommandLine, RunOptions) {
  // Numbers are read from the front, so 3x gives 3 and x3 gives nothing. An argument that starts
  // with a dash is not taken as a value, which is why -5 leaves the seed unset; with a blank
  // before it, -99999999999 passes as a value and is limited to the smallest 32-bit integer. A
  // seed of 0 also counts as unset.
  run_cases({
      {"case ignored", {"--SEED", "7"}, [](const LaunchConfig& c) { EXPECT_EQ(c.seed, 7); }},
      {"negative seed is not a value", {"--seed", "-5"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.seed); }},
      {"seed 0", {"--seed", "0"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.seed); }},
      {"seed saturates", {"--seed", "99999999999"}, [](const LaunchConfig& c) { EXPECT_EQ(c.seed, 2147483647); }},
      {"equals form is unknown", {"--seed=5"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.seed); }},
      {"trailing text", {"--load-game-id", "3x"}, [](const LaunchConfig& c) { EXPECT_EQ(c.load_game_id, 3); }},
      {"leading text", {"--load-game-id", "x3"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.load_game_id); }},
      {"leading white space", {"--load-game-id", "\u00a0 4"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.load_game_id, 4); }},
      {"sign alone", {"--load-game-id", "+"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.load_game_id); }},
      {"a dash is no value", {"--start-map-id", "-"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.start_map_id); }},
      {"a blank lets a negative through, limited", {"--start-map-id", " -99999999999"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.start_map_id, std::numeric_limits<std::int32_t>::min()); }},
      {"party over two options", {"--start-party", "1", "2", "--start-party", "3"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.start_party, (std::vector<std::int32_t>{1, 2, 3})); }},
      {"party skips non-numbers", {"--start-party", "1", "a", "2"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.start_party, (std::vector<std::int32_t>{1, 2})); }},
      {"start position", {"--start-position", "4", "y"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.start_x, 4);
         EXPECT_FALSE(c.start_y);
       }},
      {"battle test one value read again", {"--battle-test", "5", "window"},
       [](const LaunchConfig& c) {
         // The fields are troop, terrain, formation, condition and the on switch, while the
         // arguments come as troop, formation, condition, terrain: 5 1 2 3 is stored as 5, 3, 1,
         // 2. With only the troop usable, terrain falls back to 1 and the other two to 0.
         EXPECT_EQ(c.battle_test, (BattleTestArgs{5, 1, 0, 0, true}));
         // The display pass meets the same word again and takes it as the bare window switch.
         EXPECT_FALSE(c.user.video.fullscreen.value);
       }},
      {"battle test four values", {"--battle-test", "5", "1", "2", "3"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.battle_test, (BattleTestArgs{5, 3, 1, 2, true})); }},
      {"battle test non-number formation", {"--battle-test", "5", "x", "2", "3", "--headless"},
       [](const LaunchConfig& c) {
         // One bad value spoils the group: x as formation also drops the 2 and 3 behind it, and
         // only the troop survives.
         EXPECT_EQ(c.battle_test, (BattleTestArgs{5, 1, 0, 0, true}));
         EXPECT_TRUE(c.headless);
       }},
      {"battle test first, no values", {"--battle-test"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.battle_test, (BattleTestArgs{0, 1, 0, 0, true})); }},
      {"legacy battle test", {"battletest", "a", "b", "7", "1", "2", "3", "--battle-test", "9"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.battle_test, (BattleTestArgs{7, 3, 1, 2, true})); }},
      {"legacy only at the start", {"--headless", "battletest", "a", "b", "7"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.battle_test, (BattleTestArgs{0, 1, 0, 0, true})); }},
      {"help ends the run pass", {"--help", "--headless", "--no-vsync"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.info_request, InfoRequest::Help);
         // Help stops the run pass, so --headless behind it is lost, while the display pass still
         // reaches --no-vsync.
         EXPECT_FALSE(c.headless);
         EXPECT_FALSE(c.user.video.vsync.value);
       }},
      {"short version", {"-v"}, [](const LaunchConfig& c) { EXPECT_EQ(c.info_request, InfoRequest::Version); }},
      {"short help is case-sensitive", {"-H"}, [](const LaunchConfig& c) { EXPECT_EQ(c.info_request, InfoRequest::None); }},
      {"help slash form", {"/?"}, [](const LaunchConfig& c) { EXPECT_EQ(c.info_request, InfoRequest::Help); }},
      {"language default", {"--language", "fr", "--language", "default"},
       [](const LaunchConfig& c) { EXPECT_FALSE(c.language); }},
      {"language kept", {"--language", "fr"}, [](const LaunchConfig& c) { EXPECT_EQ(c.language, "fr"); }},
      {"paths normalised, rtp path not", {"--project-path", "a/./b/../c/", "--rtp-path", "x/./y", "--save-path"},
       [](const LaunchConfig& c) {
         // The dot goes, b/.. cancels out and the closing slash is cut, leaving a/c.
         EXPECT_EQ(c.project_path, "a/c");
         EXPECT_EQ(c.rtp_path, "x/./y");
         EXPECT_FALSE(c.save_path);
       }},
      {"empty argument is a value", {"--encoding", ""}, [](const LaunchConfig& c) { EXPECT_EQ(c.encoding, ""); }},
      {"texts unchanged", {"--record-input", "r/./x", "--replay-input", "p", "--screenshot-path", "s/./shot.png"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.record_input, "r/./x");
         EXPECT_EQ(c.replay_input, "p");
         // Unlike the recording path, this one is normalised, so s/./ shrinks to s/.
         EXPECT_EQ(c.screenshot_path, "s/shot.png");
       }},
      {"frame counts", {"--max-frames", "0", "--screenshot-at", "-"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.max_frames, 0u);
         EXPECT_FALSE(c.screenshot_at);
       }},
      {"flags", {"testplay", "--hide-title", "--no-audio", "--disable-rtp", "--no-log-color", "--headless"},
       [](const LaunchConfig& c) {
         EXPECT_TRUE(c.test_play && c.hide_title && c.disable_audio && c.disable_rtp && c.no_log_color && c.headless);
       }},
      {"enable rtp after disable", {"--no-rtp", "--enable-rtp"},
       [](const LaunchConfig& c) { EXPECT_FALSE(c.disable_rtp); }},
  });
}

TEST(CommandLine, ConfigPathPass) {
  // A later option replaces the earlier path only if it brings a value: the bare -c at the end
  // leaves a in place. The short form is matched by case, so -C is not recognised.
  run_cases({
      {"last wins", {"--config-path", "a", "--config-path", "./b/"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.config_path, "b"); }},
      {"short without value keeps", {"-c", "a", "-c"}, [](const LaunchConfig& c) { EXPECT_EQ(c.config_path, "a"); }},
      {"capital short is not it", {"-C", "path"}, [](const LaunchConfig& c) { EXPECT_FALSE(c.config_path); }},
  });
}

TEST(CommandLine, DisplayPass) {
  run_cases({
      {"volume out of range", {"--music-volume", "150", "--sound-volume", "40"},
       [](const LaunchConfig& c) {
         // 150 is not stored; the setting reads 100, which is also its value when nothing is
         // given.
         EXPECT_EQ(c.user.audio.music_volume.value, 100);
         EXPECT_EQ(c.user.audio.sound_volume.value, 40);
       }},
      {"choices lower-cased", {"--scaling", "BILINEAR", "--game-resolution", "Ultrawide"},
       [](const LaunchConfig& c) {
         // Choices are stored by number and their names match in capitals too; an unknown name
         // such as smooth gives 0.
         EXPECT_EQ(c.user.video.scaling_mode.value, 2);
         EXPECT_EQ(c.user.video.game_resolution.value, 2);
       }},
      {"unknown choice", {"--scaling-mode", "smooth"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.user.video.scaling_mode.value, 0); }},
      {"bare window word after a font", {"--font1", "window"},
       [](const LaunchConfig& c) {
         // The word serves twice: as the font's value and, read again, as the window switch.
         EXPECT_EQ(c.user.player.font1.value, "window");
         EXPECT_FALSE(c.user.video.fullscreen.value);
       }},
      {"negation as typed", {"--No-Vsync", "--no-stretch", "--pause-focus-lost"},
       [](const LaunchConfig& c) {
         EXPECT_FALSE(c.user.video.vsync.value);
         EXPECT_FALSE(c.user.video.stretch.value);
         EXPECT_TRUE(c.user.video.pause_when_focus_lost.value);
       }},
      {"fps modes, last wins", {"--show-fps", "--fps-render-window"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.user.video.fps.value, 2); }},
      {"fps limit range", {"--fps-limit", "100000"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.user.video.fps_limit.value, 60); }},
      {"no fps limit", {"--fps-limit", "30", "--no-fps-limit"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.user.video.fps_limit.value, 0); }},
      {"zoom unbounded", {"--window-zoom", "99999999999"},
       [](const LaunchConfig& c) { EXPECT_EQ(c.user.video.window_zoom.value, std::numeric_limits<std::int32_t>::max()); }},
      {"font sizes", {"--font1-size", "16", "--font2-size", "5"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.user.player.font1_size.value, 16);
         EXPECT_EQ(c.user.player.font2_size.value, 12);
       }},
      {"algorithms and soundfont unchanged", {"--autobattle-algo", "A/./b", "--enemyai-algo", "E", "--soundfont", "s/./f"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.user.player.autobattle_algo.value, "A/./b");
         EXPECT_EQ(c.user.player.enemyai_algo.value, "E");
         EXPECT_EQ(c.user.audio.soundfont.value, "s/./f");
       }},
      {"launch paths normalised", {"--font-path", "f/./", "--soundfont-path", "s//x", "--log-file", "l/../m", "--font2", "a/./b"},
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.font_path, "f");
         EXPECT_EQ(c.soundfont_path, "s/x");
         EXPECT_EQ(c.log_file, "m");
         EXPECT_EQ(c.user.player.font2.value, "a/b");
       }},
      {"fullscreen then window", {"--fullscreen", "--window"},
       [](const LaunchConfig& c) { EXPECT_FALSE(c.user.video.fullscreen.value); }},
  });
}

TEST(CommandLine, DisplayPassLeavesLockedAndDisabledSettings) {
  const Strings args = {"corvalen-player", "--fullscreen", "--show-fps", "--music-volume", "5"};
  runtime::UserConfig user;
  // Turned off beforehand, because the default is on and an ignored lock would otherwise go
  // unnoticed.
  user.video.fullscreen.value = false;
  user.video.fullscreen.locked = true;
  // Entry 1 is the mode --show-fps asks for; with it barred the setting stays at 0.
  user.video.fps.choice_enabled[1] = false;
  user.audio.music_volume.enabled = false;
  LaunchConfig launch;
  CmdlineParser parser(args);
  // Called directly because parse_command_line is given only the arguments, with no place for
  // settings already locked or disabled.
  parse_display_options(parser, user, launch);
  EXPECT_FALSE(user.video.fullscreen.value);
  EXPECT_EQ(user.video.fps.value, 0);
  EXPECT_EQ(user.audio.music_volume.value, 100);
}

TEST(CommandLine, ParserStopsAtTheEndAndNeverMovesBeforeTheStart) {
  const Strings args = {"p", "--start-position"};
  CmdlineParser parser(args);
  const auto match = parser.parse_option(2, {"--start-position"});
  ASSERT_TRUE(match);
  // Up to two values are asked for and none is there; the match still counts the option itself,
  // hence 1.
  EXPECT_EQ(match->size(), 1u);
  EXPECT_TRUE(parser.at_end());
  parser.skip_next();
  EXPECT_TRUE(parser.at_end());
  parser.step_back(5);
  // Stepping back five from the end halts at the first argument after the program name: with the
  // position at p this match would fail. The name is compared without regard to case.
  EXPECT_TRUE(parser.parse_option(0, {"--START-POSITION"}));
}

}  // namespace
}  // namespace corvalen::player::test
