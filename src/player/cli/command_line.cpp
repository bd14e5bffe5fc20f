/*
 * Turns an argument list into a LaunchConfig by running several passes over one shared parser. A
 * pass rewinds, tries its own options at the position and steps over one argument when none fits,
 * so an option meant for one pass is simply skipped by another and nothing is used up for later
 * passes. Small helpers move a matched value into a field or setting and leave it alone when the
 * value is missing or unreadable. The run options come after the display options and depend on
 * whether the legacy battle test was found.
 */
#include "player/cli/command_line.hpp"

#include <limits>

#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::player {
namespace {

// A path option: the value normalised; no value changes nothing.
void read_path(OptionMatch match, std::optional<std::string>& field) {
  if (const auto value = option_value(match, 0)) field = vfs::normalize_path(*value);
}

void read_text(OptionMatch match, std::optional<std::string>& field) {
  if (auto value = option_value(match, 0)) field = std::move(*value);
}

void read_i32(OptionMatch match, std::optional<std::int32_t>& field) {
  if (const auto number = option_value_i32(match, 0)) field = *number;
}

void read_count(OptionMatch match, std::optional<std::uint64_t>& field) {
  // A negative number is dropped here, before the cast could turn it into a huge unsigned count;
  // zero is accepted.
  if (const auto number = option_value_int(match, 0); number && *number >= 0)
    field = static_cast<std::uint64_t>(*number);
}

void set_range(OptionMatch match, runtime::RangeParam& param) {
  if (const auto number = option_value_i32(match, 0)) param.set(*number);
}

void set_choice(OptionMatch match, runtime::EnumParam& param) {
  if (const auto value = option_value(match, 0)) param.set_by_value(lcf::ascii_lower(*value));
}

void set_text(OptionMatch match, runtime::StringParam& param) {
  if (auto value = option_value(match, 0)) param.set(std::move(*value));
}

void set_path(OptionMatch match, runtime::StringParam& param) {
  if (const auto value = option_value(match, 0)) param.set(vfs::normalize_path(*value));
}

// A "--battle-test" of the run-option pass: up to four values, of which
// the ones not used are read again as options.
void read_battle_test(CmdlineParser& parser, OptionMatch match, BattleTestArgs& battle) {
  battle.enabled = true;
  battle.troop_id = option_value_i32(match, 0).value_or(0);
  const std::size_t values = match.size() - 1;
  if (values == 2 || values == 3) {
    // With two or three values just the troop is kept: "--battle-test 3 window hidetitle" steps
    // back 2, which leaves the position at "window" for the run-option loop to read as an option.
    parser.step_back(values - 1);
  } else if (values == 4) {
    if (const auto formation = option_value_i32(match, 1)) {
      battle.formation = *formation;
      // Once the formation is a number, all four values are used up; a condition or terrain that
      // is no number keeps its old value.
      if (const auto condition = option_value_i32(match, 2)) battle.condition = *condition;
      if (const auto terrain = option_value_i32(match, 3)) battle.terrain_id = *terrain;
    } else {
      // Without a number for the formation the last three values go back: in "--battle-test 5
      // window hidetitle testplay" troop 5 stays and the other words are read as options.
      parser.step_back(3);
    }
  }
}

// "battletest" as the first argument, the form older launchers give: six
// values of which the third names the troop and the last three the
// formation, condition and terrain.
bool read_legacy_battle_test(CmdlineParser& parser, BattleTestArgs& battle) {
  // Looks at the current position alone, so the caller must rewind first for this to mean the
  // first argument.
  const auto match = parser.parse_option(6, {"battletest"});
  if (!match) return false;
  battle.enabled = true;
  battle.troop_id = 0;
  const std::size_t values = match->size() - 1;
  // Three to five values give just the troop. In "battletest a b 12 1 0 4" the troop is 12, the
  // formation 1, the condition 0 and the terrain 4.
  if (values >= 3) {
    if (const auto troop = option_value_i32(*match, 2)) battle.troop_id = *troop;
  }
  if (values == 6) {
    if (const auto formation = option_value_i32(*match, 3)) battle.formation = *formation;
    if (const auto condition = option_value_i32(*match, 4)) battle.condition = *condition;
    if (const auto terrain = option_value_i32(*match, 5)) battle.terrain_id = *terrain;
  }
  return true;
}

// The flag `legacy_battle_test` keeps both battle-test spellings from matching: the pass starts
// again at the first argument and would otherwise read the old form's values a second time in the
// new layout.
void parse_run_options(CmdlineParser& parser, LaunchConfig& config, bool legacy_battle_test) {
  parser.rewind();
  while (!parser.at_end()) {
    std::optional<OptionMatch> m;
    if (parser.parse_option(0, {"window"})) {
      // This is the bare word; "--window" belongs to the display pass. As this pass runs later,
      // "window" is applied after a "--fullscreen" wherever the two stand on the line.
      config.user.video.fullscreen.set(false);
    } else if (parser.parse_option(0, {"testplay", "--test-play"})) {
      config.test_play = true;
    } else if (parser.parse_option(0, {"hidetitle", "--hide-title"})) {
      config.hide_title = true;
    } else if (!legacy_battle_test && (m = parser.parse_option(4, {"battletest", "--battle-test"}))) {
      read_battle_test(parser, *m, config.battle_test);
    } else if ((m = parser.parse_option(1, {"--project-path"}))) {
      read_path(*m, config.project_path);
    } else if ((m = parser.parse_option(1, {"--language-path"}))) {
      read_path(*m, config.language_path);
    } else if ((m = parser.parse_option(1, {"--save-path"}))) {
      read_path(*m, config.save_path);
    } else if ((m = parser.parse_option(1, {"--load-game-id"}))) {
      read_i32(*m, config.load_game_id);
    } else if ((m = parser.parse_option(1, {"--seed"}))) {
      // Zero and negative seeds are ignored, and one beyond the 32-bit range becomes 2147483647.
      if (const auto seed = option_value_i32(*m, 0); seed && *seed > 0) config.seed = *seed;
    } else if ((m = parser.parse_option(1, {"--start-map-id"}))) {
      read_i32(*m, config.start_map_id);
    } else if ((m = parser.parse_option(2, {"--start-position"}))) {
      // The coordinates are independent: "--start-position 5" sets x and leaves y as it was.
      if (const auto x = option_value_i32(*m, 0)) config.start_x = *x;
      if (const auto y = option_value_i32(*m, 1)) config.start_y = *y;
    } else if ((m = parser.parse_option(4, {"--start-party"}))) {
      // The match has one element more than it has values. Entries that are no number are left out
      // and later ones move up, so "1 x 3" gives actors 1 and 3; repeating the option adds to the
      // party.
      for (std::size_t i = 0; i + 1 < m->size(); ++i) {
        if (const auto actor = option_value_i32(*m, i)) config.start_party.push_back(*actor);
      }
    } else if ((m = parser.parse_option(1, {"--record-input"}))) {
      read_text(*m, config.record_input);
    } else if ((m = parser.parse_option(1, {"--replay-input"}))) {
      read_text(*m, config.replay_input);
    } else if ((m = parser.parse_option(1, {"--encoding"}))) {
      read_text(*m, config.encoding);
    } else if (parser.parse_option(0, {"--no-audio", "--disable-audio"})) {
      config.disable_audio = true;
    } else if (parser.parse_option(0, {"--no-rtp", "--disable-rtp"})) {
      config.disable_rtp = true;
    } else if (parser.parse_option(0, {"--enable-rtp"})) {
      config.disable_rtp = false;
    } else if ((m = parser.parse_option(1, {"--rtp-path"}))) {
      // Kept as typed, unlike the project, language, save and screenshot paths, which are
      // normalised.
      if (auto value = option_value(*m, 0)) config.rtp_path = std::move(*value);
    } else if (parser.parse_option(0, {"--no-log-color"})) {
      config.no_log_color = true;
    } else if ((m = parser.parse_option(1, {"--language"}))) {
      if (auto value = option_value(*m, 0)) {
        // The word "default", compared with its case kept, clears a language given earlier on the
        // line.
        config.language = *value == "default" ? std::nullopt : std::optional(std::move(*value));
      }
    } else if ((m = parser.parse_option(1, {"--screenshot-path"}))) {
      read_path(*m, config.screenshot_path);
    } else if (parser.parse_option(0, {"--headless"})) {
      config.headless = true;
    } else if ((m = parser.parse_option(1, {"--max-frames"}))) {
      read_count(*m, config.max_frames);
    } else if ((m = parser.parse_option(1, {"--screenshot-at"}))) {
      read_count(*m, config.screenshot_at);
    } else if (parser.parse_option(0, {"--version"}, 'v')) {
      // Ends the pass at once: run options behind it are not read, and of "--version" and "--help"
      // the first one counts. The engine pass still runs.
      config.info_request = InfoRequest::Version;
      return;
    } else if (parser.parse_option(0, {"--help", "/?"}, 'h')) {
      config.info_request = InfoRequest::Help;
      return;
    } else {
      parser.skip_next();
    }
  }
}

}  // namespace

std::string_view version_text() { return "Corvalen 1.0.0"; }

std::optional<std::string> parse_config_path_option(CmdlineParser& parser) {
  std::optional<std::string> path;
  parser.rewind();
  while (!parser.at_end()) {
    if (const auto match = parser.parse_option(1, {"--config-path"}, 'c')) {
      // A later "-c" without a value keeps the path found before it.
      read_path(*match, path);
    } else {
      parser.skip_next();
    }
  }
  return path;
}

void parse_display_options(CmdlineParser& parser, runtime::UserConfig& user, LaunchConfig& launch) {
  auto& video = user.video;
  auto& audio = user.audio;
  auto& player = user.player;
  parser.rewind();
  while (!parser.at_end()) {
    std::optional<OptionMatch> m;
    if ((m = parser.parse_option(0, {"--vsync", "--no-vsync"}))) {
      // Both spellings share one branch and the argument as typed decides: "--no-vsync" gives
      // false, "--vsync" true.
      video.vsync.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(1, {"--fps-limit"}))) {
      set_range(*m, video.fps_limit);
    } else if (parser.parse_option(0, {"--no-fps-limit"})) {
      video.fps_limit.set(0);
    } else if (parser.parse_option(0, {"--show-fps"})) {
      // One setting holds three states, 0 for off, 1 for "--show-fps" and 2 for
      // "--fps-render-window", so these options replace each other.
      video.fps.set(1);
    } else if (parser.parse_option(0, {"--no-show-fps"})) {
      video.fps.set(0);
    } else if (parser.parse_option(0, {"--fps-render-window"})) {
      video.fps.set(2);
    } else if ((m = parser.parse_option(0, {"--pause-focus-lost", "--no-pause-focus-lost"}))) {
      video.pause_when_focus_lost.set(!is_negated_option(*m));
    } else if (parser.parse_option(0, {"--window"})) {
      video.fullscreen.set(false);
    } else if (parser.parse_option(0, {"--fullscreen"})) {
      video.fullscreen.set(true);
    } else if ((m = parser.parse_option(1, {"--window-zoom"}))) {
      if (const auto zoom = option_value_i32(*m, 0)) video.window_zoom.set(*zoom);
    } else if ((m = parser.parse_option(0, {"--stretch", "--no-stretch"}))) {
      video.stretch.set(!is_negated_option(*m));
    } else if ((m = parser.parse_option(1, {"--scaling", "--scaling-mode"}))) {
      set_choice(*m, video.scaling_mode);
    } else if ((m = parser.parse_option(1, {"--game-resolution"}))) {
      set_choice(*m, video.game_resolution);
    } else if ((m = parser.parse_option(1, {"--autobattle-algo"}))) {
      set_text(*m, player.autobattle_algo);
    } else if ((m = parser.parse_option(1, {"--enemyai-algo"}))) {
      set_text(*m, player.enemyai_algo);
    } else if ((m = parser.parse_option(1, {"--music-volume"}))) {
      set_range(*m, audio.music_volume);
    } else if ((m = parser.parse_option(1, {"--sound-volume"}))) {
      set_range(*m, audio.sound_volume);
    } else if ((m = parser.parse_option(1, {"--soundfont"}))) {
      set_text(*m, audio.soundfont);
    } else if ((m = parser.parse_option(1, {"--font1"}))) {
      set_path(*m, player.font1);
    } else if ((m = parser.parse_option(1, {"--font1-size"}))) {
      set_range(*m, player.font1_size);
    } else if ((m = parser.parse_option(1, {"--font2"}))) {
      set_path(*m, player.font2);
    } else if ((m = parser.parse_option(1, {"--font2-size"}))) {
      set_range(*m, player.font2_size);
    } else if ((m = parser.parse_option(1, {"--soundfont-path"}))) {
      read_path(*m, launch.soundfont_path);
    } else if ((m = parser.parse_option(1, {"--font-path"}))) {
      read_path(*m, launch.font_path);
    } else if ((m = parser.parse_option(1, {"--log-file"}))) {
      read_path(*m, launch.log_file);
    } else {
      parser.skip_next();
    }
  }
}

LaunchConfig parse_command_line(std::span<const std::string> args) {
  LaunchConfig config;
  // Starts at 1 to leave out the program name. A space follows each argument, so "--seed" and "7"
  // give "--seed 7 "; nothing is quoted, so an argument holding spaces cannot be told from
  // several.
  for (std::size_t i = 1; i < args.size(); ++i) {
    config.command_line += args[i];
    config.command_line += ' ';
  }
  CmdlineParser parser(args);
  config.config_path = parse_config_path_option(parser);
  parse_display_options(parser, config.user, config);
  if (args.size() >= 2) {
    // Needed because the display pass leaves the position at the end, where no option can match.
    parser.rewind();
    const bool legacy = read_legacy_battle_test(parser, config.battle_test);
    parse_run_options(parser, config, legacy);
  }
  parse_engine_options(parser, config.game);
  return config;
}

}  // namespace corvalen::player
