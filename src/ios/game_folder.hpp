// What a folder the host names holds, answered without any session: is it
// a game this engine plays, which engine release, which text encoding,
// which patches, does it need a run-time package, and which files identify
// it. Each call builds its own file system over the folder (or the archive
// the path runs into), opens the game there with the game opener, and
// drops everything at its end. It never starts the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/environment.hpp"
#include "lcf/log_sink.hpp"
#include "vfs/translation/translation.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::ios {

struct GameInspection {
  std::string title;
  // "rpg2k", "rpg2k3" or "corvalen".
  std::string variant;
  // "2000", "2003" or "corvalen".
  std::string engine_version;
  std::string encoding;
  // The run-time package the game may need; empty when none.
  std::string rtp_name;
  std::vector<std::string> patches;
  // Translation folder names.
  std::vector<std::string> languages;
  // Relative paths of the files that identify the game, sorted, unique.
  std::vector<std::string> identity_paths;
  // Problems met, in order.
  std::vector<std::string> warnings;
  std::optional<std::string> title_image;
  std::uint64_t map_count = 0;
  std::uint64_t save_count = 0;
  // 1 a playable game; 0 not a game or a path that cannot be used; -1 a
  // game that cannot be played (encrypted, data missing or corrupt).
  std::int32_t status = 0;
  std::int32_t width = 320;
  std::int32_t height = 240;
  bool valid = false;
  bool is_xml_project = false;
  bool encrypted = false;
  bool full_package = false;
  bool requires_rtp = false;
  bool has_translations = false;
};

// Never fails: every stop hands back the record as filled so far, with a
// warning that explains it unless the folder is simply not a game. The
// path is UTF-8 as the host gave it; `environment` supplies the locale's
// default encoding for games that give nothing to guess from. Files that
// are skipped on the way are reported to `log`; the record is the same
// with or without a sink.
GameInspection inspect_game_folder(std::string_view path,
                                   const lcf::Environment& environment = lcf::process_environment(),
                                   const lcf::LogSink& log = {});

// The engine release ("2000" or "2003") that the inspection of `path`
// would give a playable binary game, told from as few of its files as
// that takes: its configuration, else its executable, else its database
// (runtime::open_game_release). None where the folder is not such a game
// or its release cannot be read.
std::optional<std::string_view> inspect_game_release(std::string_view path);

// The inspection of a folder already mounted as `folder`: `path`, as the
// host gave it, names the game when nothing else does and is where its
// saves are counted.
GameInspection inspect_mounted_game_folder(const vfs::FileSystemView& folder, std::string_view path,
                                           const lcf::Environment& environment, const lcf::LogSink& log = {});

// The database's title picture under "Title", else the first picture file
// of "Title" in byte order.
std::optional<std::string> find_title_image(const vfs::FileSystemView& view, const lcf::Database& database);

// Each language's folder name, in list order.
std::vector<std::string> collect_language_ids(const std::vector<vfs::LanguageInfo>& languages);

}  // namespace corvalen::ios
