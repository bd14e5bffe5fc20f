// Reading an argument list (program name first) into a LaunchConfig. The
// reading never fails and reports nothing: unknown arguments are stepped
// over one at a time, options without their value or with a non-number
// where a number is needed change nothing, and settings that refuse a
// value keep their old one. The display and engine passes run again later
// on a fresh parser, so that the command line wins over config.ini and
// the game's INI file.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "player/cli/cmdline_parser.hpp"
#include "player/cli/launch_config.hpp"

namespace corvalen::player {

// The configuration-path pass, the display pass, the legacy battle test,
// the run-option pass and the engine pass, in that order.
LaunchConfig parse_command_line(std::span<const std::string> args);

// "--config-path" / "-c" with one value, normalised; the last one wins.
std::optional<std::string> parse_config_path_option(CmdlineParser& parser);

// Display, audio and font options into `user`; the SoundFont, font and
// log paths into `launch`.
void parse_display_options(CmdlineParser& parser, runtime::UserConfig& user, LaunchConfig& launch);

// The engine and patch options into `game` (engine_flags and
// patch_settings_given included).
void parse_engine_options(CmdlineParser& parser, runtime::GameConfig& game);

}  // namespace corvalen::player
