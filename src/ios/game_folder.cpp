#include "ios/game_folder.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "ios/save_file_name.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/ini.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/discovery/ext_guesser.hpp"
#include "vfs/fs/finder.hpp"
#include "vfs/discovery/game_encoding.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::ios {
namespace {

constexpr std::string_view kDefaultTitle = "Corvalen Game";
constexpr std::string_view kDefaultExecutable = "RPG_RT.exe";
constexpr std::string_view kRtp2000 = "RPG Maker 2000 RTP";
constexpr std::string_view kRtp2003 = "RPG Maker 2003 RTP";
// The screen is never made smaller than this on either side.
constexpr std::int64_t kMinimumScreenSide = 16;
// The map-tree type of a map (not the root, not an area).
constexpr std::int32_t kMapNodeType = 1;

bool path_exists(std::string_view path) {
  struct stat status {};
  return ::stat(std::string(path).c_str(), &status) == 0;
}

std::optional<std::string> find_name(const vfs::FileSystemView& view, std::string_view name) {
  return view.find(vfs::FileQuery{std::nullopt, std::string(name), {}, false});
}

bool has_file(const vfs::FileSystemView& view, std::string_view name) { return find_name(view, name).has_value(); }

std::optional<vfs::Bytes> read_found(const vfs::FileSystemView& view, const std::string& path) {
  auto opened = view.open_read(path);
  if (!opened) return std::nullopt;
  auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// The last component of the host's path, when it names one.
std::string title_from_path(std::string_view path) {
  auto components = vfs::split_path_components(path);
  std::erase(components, std::string{});
  if (components.empty() || components.back() == "." || components.back() == "..") return std::string(kDefaultTitle);
  return components.back();
}

std::int32_t screen_side(const lcf::IniDocument& ini, std::string_view key, std::int64_t fallback) {
  const std::int64_t value = ini.get_int("RPG_RT", key, fallback);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kMinimumScreenSide,
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool is_japanese_encoding(std::string_view name) {
  return name == "932" || name == "shift_jis" || name == "Shift_JIS" || name == "ibm-943_P15A-2003";
}

// The engine INI: "Corvalen.ini", else "Loamkin.ini".
void load_engine_ini(const vfs::FileSystemView& view, runtime::GameConfig& config, GameInspection& result) {
  auto found = find_name(view, "Corvalen.ini");
  if (!found) found = find_name(view, "Loamkin.ini");
  if (!found) return;
  const std::string name = vfs::split_parent(*found).name;
  if (lcf::ascii_lower(name) == "corvalen.ini") result.identity_paths.push_back(*found);
  if (const auto bytes = read_found(view, *found)) config.load_ini(lcf::IniDocument::from_bytes(*bytes));
}

// Patch marker files set their parameter unless the engine INI spoke.
void detect_patches(const vfs::FileSystemView& view, const lcf::Database& database, runtime::GameConfig& config) {
  if (has_file(view, "harmony.dll")) config.key_patch.set(true);
  if (has_file(view, "dynloader.dll")) config.dyn_rpg.set(true);
  if ((has_file(view, "accord.dll") || database_uses_maniac(database)) && config.maniac.value == 0)
    config.maniac.set(1);
  if (has_file(view, "destiny.dll")) config.destiny.set(true);
  if (has_file(view, "warp.dll")) config.power_mode_2003.set(1);
}

// The executable named by EnginePath (only a name inside the game folder),
// else the default one.
std::string executable_name(const runtime::GameConfig& config) {
  const std::string& named = config.engine_path.value;
  if (named.empty() || !vfs::validate_lookup_path(named)) return std::string(kDefaultExecutable);
  return named;
}

std::uint32_t guess_engine_flags(const vfs::FileSystemView& view, const lcf::Database& database, bool japanese) {
  namespace flags = vfs::engine_flags;
  if (database.system.ldb_id == lcf::kLdbId2003) {
    std::uint32_t engine = has_file(view, "ultimate_rt_eb.dll") ? (flags::kRpg2003 | flags::kUpdated | flags::kEnglish)
                                                                 : flags::kRpg2003;
    if (vfs::detect_engine_revision_flag(view, flags::kRpg2003, japanese)) engine |= flags::kUpdated;
    return engine;
  }
  std::uint32_t engine =
      database.version > 0 ? (flags::kRpg2000 | flags::kUpdated | flags::kEnglish) : flags::kRpg2000;
  if (vfs::detect_engine_revision_flag(view, flags::kRpg2000, japanese)) engine |= flags::kUpdated;
  return engine;
}

std::uint64_t count_maps(const lcf::TreeMap& tree) {
  const auto maps = std::ranges::count_if(tree.maps, [](const lcf::MapInfo& info) {
    return info.id > 0 && info.type == kMapNodeType;
  });
  if (maps > 0) return static_cast<std::uint64_t>(maps);
  return static_cast<std::uint64_t>(std::ranges::count_if(tree.maps, [](const lcf::MapInfo& info) {
    return info.id > 0;
  }));
}

struct GameData {
  lcf::Database database;
  lcf::TreeMap tree;
};

// Stops with status -1 and `warning`.
std::nullopt_t unusable(GameInspection& result, std::string warning) {
  result.status = -1;
  result.warnings.push_back(std::move(warning));
  return std::nullopt;
}

std::optional<GameData> read_xml_data(const vfs::FileSystemView& view, GameInspection& result) {
  const auto database_path = find_name(view, "LOAM_RT.ndb");
  if (!database_path) return unusable(result, "Missing LOAM_RT.ndb");
  const auto tree_path = find_name(view, "LOAM_RT.nmt");
  if (!tree_path) return unusable(result, "Missing LOAM_RT.nmt");
  result.identity_paths.push_back(*database_path);
  result.identity_paths.push_back(*tree_path);

  const auto read_text = [&](const std::string& path) -> std::optional<vfs::Bytes> {
    auto opened = view.open_read(path);
    if (!opened) return unusable(result, fmt::format("Failed to open {}", path));
    auto bytes = vfs::read_all_bytes(*opened);
    if (!bytes || !lcf::is_valid_utf8(*bytes)) return unusable(result, fmt::format("Failed to read {}", path));
    return std::move(*bytes);
  };
  GameData data;
  const auto database_bytes = read_text(*database_path);
  if (!database_bytes) return std::nullopt;
  auto database = lcf::read_ldb_xml(*database_bytes);
  if (!database) return unusable(result, fmt::format("Corrupt Corvalen XML database: {}", *database_path));
  const auto tree_bytes = read_text(*tree_path);
  if (!tree_bytes) return std::nullopt;
  auto tree = lcf::read_lmt_xml(*tree_bytes);
  if (!tree) return unusable(result, fmt::format("Corrupt Corvalen XML treemap: {}", *tree_path));
  return GameData{std::move(*database), std::move(*tree)};
}

std::optional<GameData> read_binary_data(const vfs::FileSystemView& view, const vfs::FileAliases& aliases,
                                         GameInspection& result) {
  const std::string database_name = vfs::aliased_file_name(aliases, "RPG_RT", "ldb");
  const std::string tree_name = vfs::aliased_file_name(aliases, "RPG_RT", "lmt");
  const auto database_path = find_name(view, database_name);
  if (!database_path) return unusable(result, fmt::format("Missing {}", database_name));
  const auto tree_path = find_name(view, tree_name);
  if (!tree_path) return unusable(result, fmt::format("Missing {}", tree_name));
  result.identity_paths.push_back(*database_path);
  result.identity_paths.push_back(*tree_path);

  const auto database_bytes = read_found(view, *database_path);
  if (!database_bytes) return unusable(result, fmt::format("Failed to read {}", *database_path));
  const auto tree_bytes = read_found(view, *tree_path);
  if (!tree_bytes) return unusable(result, fmt::format("Failed to read {}", *tree_path));
  auto database = lcf::read_ldb(*database_bytes, result.encoding);
  if (!database) return unusable(result, fmt::format("Corrupt or unsupported LDB file: {}", *database_path));
  auto tree = lcf::read_lmt(*tree_bytes, result.encoding);
  if (!tree) return unusable(result, fmt::format("Corrupt or unsupported LMT file: {}", *tree_path));
  return GameData{std::move(*database), std::move(*tree)};
}

// "RPG_RT.ini": title, full-package flag and screen size.
void read_game_ini(const vfs::FileSystemView& view, GameInspection& result) {
  result.full_package = result.is_xml_project;
  const auto path = find_name(view, "RPG_RT.ini");
  if (!path) return;
  result.identity_paths.push_back(*path);
  const auto bytes = read_found(view, *path);
  if (!bytes) return;
  const auto ini = lcf::IniDocument::parse(lcf::decode_text_prefer_utf8(*bytes, result.encoding));
  result.title = std::string(lcf::trim_white_space(ini.get_str("RPG_RT", "GameTitle", "")));
  result.full_package = result.is_xml_project || ini.get_str("RPG_RT", "FullPackageFlag", "0") == "1";
  if (ini.has_key("RPG_RT", "WinW") || ini.has_key("RPG_RT", "WinH")) {
    result.width = screen_side(ini, "WinW", 320);
    result.height = screen_side(ini, "WinH", 240);
  }
}

void set_release(std::uint32_t engine, GameInspection& result) {
  if (result.is_xml_project) {
    result.variant = "corvalen";
    result.engine_version = "corvalen";
    return;
  }
  const bool rpg2003 = (engine & vfs::engine_flags::kRpg2003) != 0;
  result.variant = rpg2003 ? "rpg2k3" : "rpg2k";
  result.engine_version = rpg2003 ? "2003" : "2000";
  result.requires_rtp = !result.full_package;
  if (result.requires_rtp) {
    result.rtp_name = rpg2003 ? kRtp2003 : kRtp2000;
    result.warnings.push_back(
        fmt::format("Game does not set FullPackageFlag=1 and may reference {}", result.rtp_name));
  }
}

bool is_project(const vfs::FileSystemView& view) {
  return vfs::is_rpg_rt_project(view) || vfs::is_xml_project(view) || vfs::is_renamed_project(view);
}

}  // namespace

GameInspection inspect_game_folder(std::string_view path, const lcf::Environment& environment) {
  GameInspection result;
  if (!path_exists(path)) {
    result.warnings.push_back(fmt::format("Path does not exist: {}", path));
    return result;
  }
  const vfs::GameFileSystem file_system;
  const std::string normalized = vfs::normalize_path(path);
  auto opened = file_system.root_view.open_archive_view(vfs::join_path(file_system.root_view.base(), normalized));
  if (!opened) {
    result.warnings.push_back(fmt::format("Unable to open project path: {}", normalized));
    return result;
  }
  vfs::FileSystemView view = std::move(*opened);
  if (!is_project(view)) {
    if (auto package = vfs::find_game_package(view)) view = std::move(*package);
  }
  if (vfs::detect_project_kind(view) == vfs::ProjectKind::EncryptedManiac) {
    result.status = -1;
    result.encrypted = true;
    result.warnings.emplace_back("Encrypted RPG Maker 2003 Maniac project (RPG_RT.rs1) is not supported.");
    return result;
  }
  if (!is_project(view)) return result;

  runtime::GameConfig config;
  load_engine_ini(view, config, result);
  const bool patch_keys_given = config.patch_settings_given;
  vfs::GameMeta meta;
  if (const auto meta_path = find_name(view, vfs::kMetaFileName); meta_path && !meta_path->empty())
    meta = vfs::read_game_meta(view, *meta_path);

  result.is_xml_project = vfs::is_xml_project(view);
  vfs::FileAliases aliases;
  if (result.is_xml_project) {
    result.encoding = "utf-8";
  } else {
    if (!vfs::is_rpg_rt_project(view)) {
      const vfs::GuessedFiles guesses = vfs::guess_database_files(view);
      if (guesses.first.name.empty() || guesses.second.name.empty()) return result;
      aliases = vfs::build_file_aliases(guesses.first, guesses.second, view, meta);
    }
    result.encoding = vfs::choose_game_encoding(view, aliases, environment);
  }

  const auto data = result.is_xml_project ? read_xml_data(view, result) : read_binary_data(view, aliases, result);
  if (!data) return result;
  read_game_ini(view, result);
  if (result.title.empty()) result.title = title_from_path(path);

  auto engine = static_cast<std::uint32_t>(config.engine_flags);
  if (auto executable = view.open_file(executable_name(config)); executable && engine == 0) {
    vfs::ExeReader reader(std::move(executable->stream));
    const vfs::EngineDetection detected = vfs::detect_engine_version(reader.read_version_info());
    engine = detected.engine;
    if (detected.maniac_patch > 0 && !patch_keys_given) config.maniac.set(detected.maniac_patch);
  }
  if (engine == 0) engine = guess_engine_flags(view, data->database, is_japanese_encoding(result.encoding));
  if (!patch_keys_given && config.patch_support.value) detect_patches(view, data->database, config);
  result.patches = list_enabled_patches(config);
  set_release(engine, result);

  result.map_count = count_maps(data->tree);
  result.title_image = find_title_image(view, data->database);
  vfs::Translation translation;
  translation.scan_languages(view, std::nullopt);
  result.languages = collect_language_ids(translation.languages);
  result.has_translations = !result.languages.empty();
  result.save_count = count_save_files(path);

  std::ranges::sort(result.identity_paths);
  const auto duplicates = std::ranges::unique(result.identity_paths);
  result.identity_paths.erase(duplicates.begin(), duplicates.end());
  result.valid = true;
  result.status = 1;
  return result;
}

}  // namespace corvalen::ios
