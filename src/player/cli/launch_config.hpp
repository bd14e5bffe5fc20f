// The configuration a player is launched with, as the command line leaves
// it. Everything not given keeps the value below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/battle/battle_test_args.hpp"
#include "runtime/config.hpp"

namespace corvalen::player {

using BattleTestArgs = runtime::BattleTestArgs;

enum class InfoRequest : std::uint8_t { None = 0, Version = 1, Help = 2 };

struct LaunchConfig {
  std::optional<std::uint64_t> max_frames;
  std::optional<std::uint64_t> screenshot_at;
  // The arguments after the program name, each followed by one blank; it
  // heads the input recording.
  std::string command_line;
  std::string rtp_path;
  std::vector<std::int32_t> start_party;
  BattleTestArgs battle_test;
  runtime::UserConfig user;
  runtime::GameConfig game;
  std::optional<std::string> project_path;
  std::optional<std::string> save_path;
  std::optional<std::string> config_path;
  std::optional<std::string> language_path;
  // Held for other hosts; the plug-in provides these through its own calls.
  std::optional<std::string> soundfont_path;
  std::optional<std::string> font_path;
  std::optional<std::string> log_file;
  // A file everywhere: the screenshot hotkey and the scheduled screenshot
  // write it, automatic screenshots go into the folder that holds it.
  std::optional<std::string> screenshot_path;
  std::optional<std::string> encoding;
  std::optional<std::string> language;
  std::optional<std::string> record_input;
  std::optional<std::string> replay_input;
  std::optional<std::int32_t> load_game_id;
  std::optional<std::int32_t> start_map_id;
  std::optional<std::int32_t> start_x;
  std::optional<std::int32_t> start_y;
  std::optional<std::int32_t> seed;
  bool test_play = false;
  bool hide_title = false;
  bool disable_rtp = false;
  bool disable_audio = false;
  bool no_log_color = false;
  bool headless = false;
  InfoRequest info_request = InfoRequest::None;
};

// "Corvalen 1.0.0": the version that heads input recordings.
std::string_view version_text();

}  // namespace corvalen::player
