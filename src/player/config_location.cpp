/*
 * Finds the user's config.ini and merges it with the command line. config_file_path prefers the
 * folder given at launch and falls back to config_directory, which reads the environment. A step
 * that finds nothing passes an empty optional on, so load_user_config ends before building
 * settings. The display options are parsed last because the later write has to win over the file.
 */
#include "player/config_location.hpp"

#include "player/cli/command_line.hpp"
#include "player/host_file.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::player {
namespace {

std::optional<std::string> non_empty_text(const lcf::Environment& environment, std::string_view name) {
  auto value = environment.get_text(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::string join(std::string_view base, std::string_view relative) {
  return vfs::normalize_path(vfs::join_path(base, relative));
}

}  // namespace

std::optional<std::string> config_directory(const lcf::Environment& environment) {
  std::optional<std::string> base = non_empty_text(environment, "XDG_CONFIG_HOME");
  if (!base) {
    const auto home = non_empty_text(environment, "HOME");
    if (!home) return std::nullopt;
    // With HOME "/home/u" and no XDG_CONFIG_HOME the result is
    // "/home/u/.config/Quillmere/Corvalen".
    base = join(*home, ".config");
  }
  return join(join(*base, "Quillmere"), "Corvalen");
}

std::optional<std::string> config_file_path(const std::optional<std::string>& config_path,
                                            const lcf::Environment& environment) {
  if (config_path && !config_path->empty()) return join(*config_path, "config.ini");
  const auto directory = config_directory(environment);
  if (!directory) return std::nullopt;
  return join(*directory, "config.ini");
}

std::optional<runtime::UserConfig> load_user_config(const LaunchConfig& launch, std::span<const std::string> args,
                                                    const lcf::Environment& environment) {
  const auto path = config_file_path(launch.config_path, environment);
  if (!path) return std::nullopt;
  const auto bytes = read_capped_file(*path);
  // A file that is too large or not a regular one ends here just as a missing one does.
  if (!bytes) return std::nullopt;
  runtime::UserConfig user;
  user.load_ini(lcf::IniDocument::from_bytes(*bytes));
  // The paths the display pass also fills are already the command line's.
  auto scratch = launch;
  CmdlineParser parser(args);
  parse_display_options(parser, user, scratch);
  return user;
}

}  // namespace corvalen::player
