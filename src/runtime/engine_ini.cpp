/*
 * Finds the engine INI in a game's view, reads it whole, parses it and applies it to the
 * configuration in one final step. Until that step `config` is untouched, so each early return
 * leaves the settings as they were.
 */
#include "runtime/engine_ini.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/ini.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/finder.hpp"

namespace corvalen::runtime {
namespace {

vfs::VfsResult<vfs::Bytes> read_whole(const vfs::FileSystemView& view, const std::string& path) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, view.open_read(path));
  return vfs::read_all_bytes(opened);
}

}  // namespace

std::optional<std::string> load_engine_ini(const vfs::FileSystemView& view, GameConfig& config,
                                           const lcf::LogSink& log) {
  std::optional<std::string> path;
  // The first name found settles the choice: when "Corvalen.ini" exists but is unreadable or
  // malformed, "Loamkin.ini" is not tried in its place.
  for (const char* name : {"Corvalen.ini", "Loamkin.ini"}) {
    path = view.find(vfs::FileQuery{std::nullopt, name, {}, false});
    if (path) break;
  }
  // Having no such file is normal, so nothing is logged.
  if (!path) return path;
  const auto bytes = read_whole(view, *path);
  if (!bytes) {
    lcf::log(log, lcf::LogLevel::Warning, fmt::format("Skipped {}: {}", *path, bytes.error().format_message()));
    return path;
  }
  const auto ini = lcf::IniDocument::from_bytes(*bytes);
  if (ini.first_error_line != 0) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("Ignored {}: line {} is malformed", *path, ini.first_error_line));
    return path;
  }
  config.load_ini(ini);
  return path;
}

}  // namespace corvalen::runtime
