// Where the user's "config.ini" lies, and reading it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lcf/environment.hpp"
#include "player/cli/launch_config.hpp"

namespace corvalen::player {

// XDG_CONFIG_HOME, else HOME joined with ".config", joined with
// "Quillmere/Corvalen"; a variable that is missing, empty or not text
// counts as unset, and without both there is none.
std::optional<std::string> config_directory(const lcf::Environment& environment);

// "config.ini" in the folder given by "--config-path" when it is set and
// not empty, else in the configuration directory.
std::optional<std::string> config_file_path(const std::optional<std::string>& config_path,
                                            const lcf::Environment& environment);

// The user settings from "config.ini" (read whole, at most
// limits::kWholeFileBytes) with the command line's display pass over
// `args` run again on top, so that the command line wins over the file;
// none when there is no file or it cannot be read.
std::optional<runtime::UserConfig> load_user_config(const LaunchConfig& launch, std::span<const std::string> args,
                                                    const lcf::Environment& environment);

}  // namespace corvalen::player
