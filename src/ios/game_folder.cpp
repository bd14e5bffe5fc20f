/*
 * Inspects a game folder or archive for the host and reports what it holds: title, engine release,
 * maps, languages, saves and warnings. inspect_game_folder opens the path and passes the view to
 * inspect_mounted_game_folder, where runtime::open_game reads the game and either set_game or
 * set_failure fills the record. The status becomes 1 for a game and -1 for one that cannot be
 * opened, and keeps its default when there is none. inspect_game_release takes a shorter way and
 * answers just the engine version.
 */
#include "ios/game_folder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <expected>
#include <utility>

#include "ios/save_file_name.hpp"
#include "lcf/engine_flags.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/engine_detection.hpp"
#include "runtime/game_opener.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/fs/host.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::ios {
namespace {

using Failure = runtime::GameOpenFailure;

constexpr std::string_view kDefaultTitle = "Corvalen Game";
constexpr std::string_view kRtp2000 = "RPG Maker 2000 RTP";
constexpr std::string_view kRtp2003 = "RPG Maker 2003 RTP";
// The map-tree type of a map (not the root, not an area).
constexpr std::int32_t kMapNodeType = 1;

// The last component of the host's path, when it names one.
std::string title_from_path(std::string_view path) {
  // Empty components are dropped so that a trailing slash does not hide the name: "games/Quest/"
  // gives "Quest".
  auto components = vfs::split_path_components(path);
  std::erase(components, std::string{});
  if (components.empty() || components.back() == "." || components.back() == "..") return std::string(kDefaultTitle);
  return components.back();
}

// Counts entries of the map type, or every entry with a positive id when no entry has that type.
// With ids 0 to 3, of which 1 and 2 are maps, the count is 2; if none were marked as maps it would
// be 3.
std::uint64_t count_maps(const lcf::TreeMap& tree) {
  const auto maps = std::ranges::count_if(tree.maps, [](const lcf::MapInfo& info) {
    return info.id > 0 && info.type == kMapNodeType;
  });
  if (maps > 0) return static_cast<std::uint64_t>(maps);
  return static_cast<std::uint64_t>(std::ranges::count_if(tree.maps, [](const lcf::MapInfo& info) {
    return info.id > 0;
  }));
}

// The warning for a game the opener stops at; none for a folder that
// simply holds no game.
std::optional<std::string> failure_warning(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::NotAGame:
      return std::nullopt;
    case Failure::Kind::Encrypted:
      return "Encrypted RPG Maker 2003 Maniac project (RPG_RT.rs1) is not supported.";
    case Failure::Kind::MissingFile:
      return fmt::format("Missing {}", failure.file);
    case Failure::Kind::OpenFailed:
      return fmt::format("Failed to open {}", failure.file);
    case Failure::Kind::ReadFailed:
      return fmt::format("Failed to read {}", failure.file);
    case Failure::Kind::CorruptDatabase:
      return failure.xml_project ? fmt::format("Corrupt Corvalen XML database: {}", failure.file)
                                 : fmt::format("Corrupt or unsupported LDB file: {}", failure.file);
    case Failure::Kind::CorruptMapTree:
      return failure.xml_project ? fmt::format("Corrupt Corvalen XML treemap: {}", failure.file)
                                 : fmt::format("Corrupt or unsupported LMT file: {}", failure.file);
  }
  return std::nullopt;
}

// A folder without a game is no error: it gets no warning and its status stays untouched, while
// every other kind sets -1.
void set_failure(const Failure& failure, GameInspection& result) {
  result.is_xml_project = failure.xml_project;
  if (failure.kind == Failure::Kind::NotAGame) return;
  result.status = -1;
  result.encrypted = failure.kind == Failure::Kind::Encrypted;
  if (auto warning = failure_warning(failure)) result.warnings.push_back(std::move(*warning));
}

// The files that identify the game: the engine's own INI (not the
// family's), "RPG_RT.ini" and the two data files, sorted and unique.
std::vector<std::string> identity_paths(const runtime::OpenedGame& game) {
  std::vector<std::string> paths{game.database_path, game.map_tree_path};
  if (game.game_ini_path) paths.push_back(*game.game_ini_path);
  if (game.engine_ini_path && lcf::ascii_lower(vfs::split_parent(*game.engine_ini_path).name) == "corvalen.ini")
    paths.push_back(*game.engine_ini_path);
  // std::ranges::unique removes just neighbouring duplicates, so the sort has to come first; it
  // also makes the list independent of the order above.
  std::ranges::sort(paths);
  const auto duplicates = std::ranges::unique(paths);
  paths.erase(duplicates.begin(), duplicates.end());
  return paths;
}

// The views point at string constants that live as long as the program, which lets
// inspect_game_release return one after its locals are gone.
struct ReleaseTexts {
  std::string_view variant;
  std::string_view engine_version;
  std::string_view rtp_name;
};

// The texts of a binary game's engine flags.
ReleaseTexts release_texts(std::uint32_t engine) {
  // This one flag decides; engine flags without it count as 2000.
  if ((engine & lcf::engine_flags::kRpg2003) != 0) return {"rpg2k3", "2003", kRtp2003};
  return {"rpg2k", "2000", kRtp2000};
}

// Reads is_xml_project and full_package from the record, so set_game must fill both beforehand. An
// XML project returns early and gets no RTP requirement or warning.
void set_release(std::uint32_t engine, GameInspection& result) {
  if (result.is_xml_project) {
    result.variant = "corvalen";
    result.engine_version = "corvalen";
    return;
  }
  const ReleaseTexts texts = release_texts(engine);
  result.variant = texts.variant;
  result.engine_version = texts.engine_version;
  result.requires_rtp = !result.full_package;
  if (result.requires_rtp) {
    result.rtp_name = texts.rtp_name;
    result.warnings.push_back(
        fmt::format("Game does not set FullPackageFlag=1 and may reference {}", result.rtp_name));
  }
}

void set_game(const runtime::OpenedGame& game, std::string_view path, GameInspection& result) {
  result.is_xml_project = game.xml_project;
  result.encoding = game.encoding;
  result.identity_paths = identity_paths(game);
  // The answer for a game without an INI: an XML project counts as complete, a binary game does
  // not and will be reported as needing the RTP.
  result.full_package = game.xml_project;
  if (const auto& ini = game.game_ini) {
    if (ini->title) result.title = std::string(lcf::trim_white_space(*ini->title));
    result.full_package = game.xml_project || ini->full_package;
    if (ini->screen_size) {
      result.width = ini->screen_size->width;
      result.height = ini->screen_size->height;
    }
  }
  // Covers both a missing title and one that was blank before trimming.
  if (result.title.empty()) result.title = title_from_path(path);
  result.patches = runtime::active_patch_names(game.config);
  set_release(game.engine_flags, result);
  result.map_count = count_maps(game.map_tree);
  result.title_image = find_title_image(game.view, game.database);
  result.languages = collect_language_ids(game.translation.languages);
  result.has_translations = !result.languages.empty();
  // Saves are counted at the host's path, not through the game's view.
  result.save_count = count_save_files(path);
  result.valid = true;
  result.status = 1;
}

// The folder or archive at the host's `path`, or the warning that says why
// there is none.
std::expected<vfs::FileSystemView, std::string> open_host_folder(std::string_view path) {
  // Asked first so that a missing path gets its own warning instead of the general one for a
  // project that does not open.
  if (!vfs::host_status(path, true)) return std::unexpected(fmt::format("Path does not exist: {}", path));
  const vfs::GameFileSystem file_system;
  const std::string normalized = vfs::normalize_path(path);
  auto folder = file_system.root_view.open_archive_view(vfs::join_path(file_system.root_view.base(), normalized));
  if (!folder) return std::unexpected(fmt::format("Unable to open project path: {}", normalized));
  return std::move(*folder);
}

}  // namespace

GameInspection inspect_game_folder(std::string_view path, const lcf::Environment& environment,
                                   const lcf::LogSink& log) {
  const auto folder = open_host_folder(path);
  if (!folder) {
    // The status keeps its default here; the warning alone tells why nothing was inspected.
    GameInspection result;
    result.warnings.push_back(folder.error());
    return result;
  }
  return inspect_mounted_game_folder(*folder, path, environment, log);
}

// Answers "2003" or "2000", and nothing both when the path does not open and when no release is
// found there.
std::optional<std::string_view> inspect_game_release(std::string_view path) {
  const auto folder = open_host_folder(path);
  if (!folder) return std::nullopt;
  const auto release = runtime::open_game_release(*folder);
  if (!release) return std::nullopt;
  return release_texts(*release).engine_version;
}

// The game's files are read from `folder`; `path` serves just for the fallback title and the save
// count, so both must name the same place.
GameInspection inspect_mounted_game_folder(const vfs::FileSystemView& folder, std::string_view path,
                                           const lcf::Environment& environment, const lcf::LogSink& log) {
  GameInspection result;
  const auto game = runtime::open_game(folder, environment, log);
  if (game) {
    set_game(*game, path, result);
  } else {
    set_failure(game.error(), result);
  }
  return result;
}

}  // namespace corvalen::ios
