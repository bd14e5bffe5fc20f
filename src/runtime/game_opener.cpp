/*
 * Opens a game folder and gathers what the runtime needs to start it. recognise_game settles the
 * view, engine INI, meta file, project form and aliases; then the data files are read, the
 * encoding chosen, the database and map tree parsed, "RPG_RT.ini" decoded and the engine detected.
 * The order follows the dependencies: binary data cannot be parsed before the encoding is known,
 * and the encoding is chosen from the raw bytes. Steps fill one OpenedGame, and the first
 * GameOpenFailure ends the opening. open_game_release shares the recognition but stops once it
 * knows the release.
 */
#include "runtime/game_opener.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "lcf/engine_flags.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/propagate.hpp"
#include "lcf/text/encoding.hpp"
#include "lcf/text/ini.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/engine_detection.hpp"
#include "runtime/engine_ini.hpp"
#include "vfs/discovery/ext_guesser.hpp"
#include "vfs/discovery/game_encoding.hpp"
#include "vfs/discovery/game_fs.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/finder.hpp"

namespace corvalen::runtime {
namespace {

using Kind = GameOpenFailure::Kind;
template <typename T>
using OpenResult = std::expected<T, GameOpenFailure>;

std::unexpected<GameOpenFailure> failure(Kind kind, bool xml_project, std::string file = {},
                                         std::string detail = {}) {
  return std::unexpected(GameOpenFailure{kind, xml_project, std::move(file), std::move(detail)});
}

std::optional<std::string> find_name(const vfs::FileSystemView& view, std::string_view name) {
  return view.find(vfs::FileQuery{std::nullopt, std::string(name), {}, false});
}

bool is_project(const vfs::FileSystemView& view) {
  return vfs::is_rpg_rt_project(view) || vfs::is_xml_project(view) || vfs::is_renamed_project(view);
}

vfs::VfsResult<vfs::Bytes> read_path(const vfs::FileSystemView& view, const std::string& path) {
  CORVALEN_ASSIGN_OR_RETURN(auto opened, view.open_read(path));
  return vfs::read_all_bytes(opened);
}

// The files read whole, by real path: the meta file's checksums and the
// data reading share one read of each.
class FileReads {
 public:
  explicit FileReads(vfs::FileSystemView view) : view_(std::move(view)) {}

  const vfs::VfsResult<vfs::Bytes>& read(const std::string& path) {
    auto found = files_.find(path);
    // A failed read is stored like a good one, so asking again gives the same error without
    // touching the file. The returned reference stays valid while further files are added, because
    // inserting into a std::map does not move its elements; the spans in BinaryFiles depend on
    // that.
    if (found == files_.end()) found = files_.emplace(path, read_path(view_, path)).first;
    return found->second;
  }

  // Empty when the file cannot be read, like vfs::file_crc_hex.
  vfs::FileChecksums checksums() {
    // The callback holds `this`, so it must not be used after this object is destroyed or moved
    // away.
    return [this](std::string_view path) {
      const auto& bytes = read(std::string(path));
      return bytes ? vfs::crc_hex(*bytes) : std::string();
    };
  }

 private:
  vfs::FileSystemView view_;
  std::map<std::string, vfs::VfsResult<vfs::Bytes>, std::less<>> files_;
};

// The bytes of a file the game may do without; one that cannot be read is
// skipped with a warning.
std::optional<vfs::Bytes> read_optional(const vfs::FileSystemView& view, const std::string& path,
                                        const lcf::LogSink& log) {
  auto bytes = read_path(view, path);
  if (bytes) return std::move(*bytes);
  lcf::log(log, lcf::LogLevel::Warning, fmt::format("Skipped {}: {}", path, bytes.error().format_message()));
  return std::nullopt;
}

// INI reading keeps going past malformed lines; say that some were dropped.
void log_malformed_lines(const std::string& path, const lcf::IniDocument& ini, const lcf::LogSink& log) {
  if (ini.first_error_line == 0) return;
  lcf::log(log, lcf::LogLevel::Warning,
           fmt::format("Skipped malformed lines of {}, the first at line {}", path, ini.first_error_line));
}

OpenResult<std::string> find_data_file(const vfs::FileSystemView& view, const std::string& name, bool xml_project) {
  auto found = find_name(view, name);
  // No path exists yet, so the failure carries the name that was searched for; later failures
  // carry the path found.
  if (!found) return failure(Kind::MissingFile, xml_project, name);
  return std::move(*found);
}

template <typename T>
OpenResult<T> parsed(lcf::LcfResult<T> result, Kind kind, bool xml_project, const std::string& path) {
  // Turns a parser's error into an opening failure: the caller picks the kind, and the parser's
  // message becomes the detail.
  if (!result) return failure(kind, xml_project, path, fmt::format("{}", result.error()));
  return std::move(*result);
}

OpenResult<vfs::Bytes> read_xml_text(const vfs::FileSystemView& view, const std::string& path) {
  auto opened = view.open_read(path);
  if (!opened) return failure(Kind::OpenFailed, true, path, opened.error().format_message());
  auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes) return failure(Kind::ReadFailed, true, path, bytes.error().format_message());
  // Checked before parsing, so text in another encoding is reported as a read failure instead of a
  // corrupt database or map tree.
  if (!lcf::is_valid_utf8(*bytes)) return failure(Kind::ReadFailed, true, path, "not UTF-8 text");
  return std::move(*bytes);
}

// The XML form: each file is read and parsed before the next is looked at.
OpenResult<void> read_xml_data(OpenedGame& game) {
  // Both names are looked up first, so a missing map tree is reported even when the database is
  // corrupt. After that the database is read and parsed before the map tree is opened.
  CORVALEN_ASSIGN_OR_RETURN(game.database_path, find_data_file(game.view, "LOAM_RT.ndb", true));
  CORVALEN_ASSIGN_OR_RETURN(game.map_tree_path, find_data_file(game.view, "LOAM_RT.nmt", true));
  CORVALEN_ASSIGN_OR_RETURN(const auto database_bytes, read_xml_text(game.view, game.database_path));
  CORVALEN_ASSIGN_OR_RETURN(game.database,
                            parsed(lcf::read_ldb_xml(database_bytes), Kind::CorruptDatabase, true, game.database_path));
  CORVALEN_ASSIGN_OR_RETURN(const auto tree_bytes, read_xml_text(game.view, game.map_tree_path));
  CORVALEN_ASSIGN_OR_RETURN(game.map_tree,
                            parsed(lcf::read_lmt_xml(tree_bytes), Kind::CorruptMapTree, true, game.map_tree_path));
  return {};
}

// Both kept by the FileReads that read them.
struct BinaryFiles {
  std::span<const std::uint8_t> database;
  std::span<const std::uint8_t> map_tree;
};

OpenResult<std::span<const std::uint8_t>> read_binary(FileReads& reads, const std::string& path) {
  const auto& bytes = reads.read(path);
  if (!bytes) return failure(Kind::ReadFailed, false, path, bytes.error().format_message());
  // The span points into the bytes that `reads` keeps, so it must not outlive `reads`.
  return std::span<const std::uint8_t>(*bytes);
}

// The binary form: both files are found and read before either is parsed,
// which waits for the encoding.
OpenResult<BinaryFiles> read_binary_files(OpenedGame& game, FileReads& reads) {
  // The aliases must be settled by now: a renamed project keeps its database and map tree under
  // other names than "RPG_RT".
  const std::string database_name = vfs::aliased_file_name(game.aliases, "RPG_RT", "ldb");
  const std::string tree_name = vfs::aliased_file_name(game.aliases, "RPG_RT", "lmt");
  CORVALEN_ASSIGN_OR_RETURN(game.database_path, find_data_file(game.view, database_name, false));
  CORVALEN_ASSIGN_OR_RETURN(game.map_tree_path, find_data_file(game.view, tree_name, false));
  BinaryFiles files;
  CORVALEN_ASSIGN_OR_RETURN(files.database, read_binary(reads, game.database_path));
  CORVALEN_ASSIGN_OR_RETURN(files.map_tree, read_binary(reads, game.map_tree_path));
  return files;
}

OpenResult<void> parse_binary_data(OpenedGame& game, const BinaryFiles& files) {
  // `game.encoding` must be set before this call, since both parsers decode their texts with it.
  CORVALEN_ASSIGN_OR_RETURN(game.database, parsed(lcf::read_ldb(files.database, game.encoding),
                                                  Kind::CorruptDatabase, false, game.database_path));
  CORVALEN_ASSIGN_OR_RETURN(game.map_tree, parsed(lcf::read_lmt(files.map_tree, game.encoding),
                                                  Kind::CorruptMapTree, false, game.map_tree_path));
  return {};
}

// "RPG_RT.ini" as found and read; none when it is missing or unreadable.
std::optional<vfs::Bytes> read_game_ini(OpenedGame& game, const lcf::LogSink& log) {
  // The path is recorded before the read, so it may be set while the result is empty: the file
  // exists but could not be read.
  game.game_ini_path = find_name(game.view, "RPG_RT.ini");
  if (!game.game_ini_path) return std::nullopt;
  return read_optional(game.view, *game.game_ini_path, log);
}

std::int32_t screen_side(const lcf::IniDocument& ini, std::string_view key, std::int64_t fallback) {
  const std::int64_t value = ini.get_int("RPG_RT", key, fallback);
  // Clamped while still 64 bits wide, then narrowed: 4294967296 becomes 2147483647, where a plain
  // cast would give 0. Zero and negative sizes rise to kMinScreenSide, and the fallback passes
  // through the same clamp.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, limits::kMinScreenSide,
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

GameIniSettings read_game_ini_settings(const lcf::IniDocument& ini) {
  GameIniSettings settings;
  // A present key with empty text assigns an empty title; a missing key leaves the title at its
  // default.
  if (ini.has_key("RPG_RT", "GameTitle")) settings.title = ini.get_str("RPG_RT", "GameTitle", "");
  // The text must be exactly "1"; "01" or "true" leave the flag off.
  settings.full_package = ini.get_str("RPG_RT", "FullPackageFlag", "0") == "1";
  // One key is enough to set a size, and the other side takes its fallback: WinW=640 alone asks
  // for 640 by 240, each side then clamped by screen_side. With neither key the size stays unset.
  if (ini.has_key("RPG_RT", "WinW") || ini.has_key("RPG_RT", "WinH"))
    settings.screen_size = GameIniSettings::ScreenSize{screen_side(ini, "WinW", 320), screen_side(ini, "WinH", 240)};
  return settings;
}

namespace {

// Everything before the data files: the game's view (the folder, or the
// package inside it), the engine INI, the meta file, the project form and
// a renamed project's aliases. `reads` is set over the game's view.
OpenResult<void> recognise_game(OpenedGame& game, std::optional<FileReads>& reads, const lcf::LogSink& log) {
  // A folder that is itself a project is used as it is, even if it also holds a package. Otherwise
  // the package's view replaces the folder's, and every later step looks inside the package.
  if (!is_project(game.view)) {
    if (auto package = vfs::find_game_package(game.view)) game.view = std::move(*package);
  }
  // Tested ahead of the general project check, so an encrypted game gets its own failure kind and
  // not NotAGame.
  if (vfs::detect_project_kind(game.view) == vfs::ProjectKind::EncryptedManiac) return failure(Kind::Encrypted, false);
  if (!is_project(game.view)) return failure(Kind::NotAGame, false);

  game.engine_ini_path = load_engine_ini(game.view, game.config, log);
  // Must follow the possible switch to a package, because FileReads keeps the view it is given.
  // The failures above return with `reads` still empty, so callers may use it just after success.
  reads.emplace(game.view);
  // Read before the aliases, which take the meta data as input. The checksums go through `reads`,
  // so a database hashed here is not read from the folder again for parsing.
  if (const auto meta_path = find_name(game.view, vfs::kMetaFileName); meta_path && !meta_path->empty())
    game.meta = vfs::read_game_meta(game.view, *meta_path, reads->checksums(), log);
  game.xml_project = vfs::is_xml_project(game.view);
  // What remains is a renamed project, whose database and map tree have to be guessed. Both are
  // needed: one guess without the other is not enough to call it a game.
  if (!game.xml_project && !vfs::is_rpg_rt_project(game.view)) {
    const vfs::GuessedFiles guesses = vfs::guess_database_files(game.view);
    if (guesses.first.name.empty() || guesses.second.name.empty()) return failure(Kind::NotAGame, false);
    game.aliases = vfs::build_file_aliases(guesses.first, guesses.second, game.view, game.meta, reads->checksums());
  }
  return {};
}

}  // namespace

std::expected<OpenedGame, GameOpenFailure> open_game(const vfs::FileSystemView& folder,
                                                     const lcf::Environment& environment,
                                                     const lcf::LogSink& log) {
  OpenedGame game(folder);
  std::optional<FileReads> file_reads;
  CORVALEN_RETURN_IF_ERROR(recognise_game(game, file_reads, log));
  // recognise_game has succeeded here, so the optional is filled. It lives until this function
  // ends, longer than the spans taken from it.
  FileReads& reads = *file_reads;

  std::optional<vfs::Bytes> ini_bytes;
  if (game.xml_project) {
    // XML projects have a fixed encoding, so nothing has to be chosen from file contents and the
    // data can be parsed at once.
    game.encoding = vfs::kXmlProjectEncoding;
    CORVALEN_RETURN_IF_ERROR(read_xml_data(game));
    ini_bytes = read_game_ini(game, log);
  } else {
    // `files` holds raw bytes at this point. They serve twice: choose_game_encoding examines them,
    // then parse_binary_data parses the same bytes with the encoding chosen.
    CORVALEN_ASSIGN_OR_RETURN(const BinaryFiles files, read_binary_files(game, reads));
    ini_bytes = read_game_ini(game, log);
    // A missing or unreadable INI is passed as an empty span; the choice then rests on the other
    // inputs.
    const vfs::GameEncodingFiles encoding_files{ini_bytes ? std::span<const std::uint8_t>(*ini_bytes)
                                                          : std::span<const std::uint8_t>{},
                                                files.database, files.map_tree};
    game.encoding = vfs::choose_game_encoding(game.view, game.aliases, encoding_files, environment, log);
    CORVALEN_RETURN_IF_ERROR(parse_binary_data(game, files));
  }
  if (ini_bytes) {
    // Decoding waits until here because `game.encoding` is needed for text that is not UTF-8.
    // Unlike the engine INI, a file with malformed lines is still used for the lines that parsed.
    const auto ini = lcf::IniDocument::parse(lcf::decode_text_prefer_utf8(*ini_bytes, game.encoding));
    // Bytes are present just when a path was found, so the path can be dereferenced.
    log_malformed_lines(*game.game_ini_path, ini, log);
    game.game_ini = read_game_ini_settings(ini);
  }

  // Needs the parsed database, the encoding and the configuration after the engine INI was
  // applied. It may also switch patches on in `game.config`.
  game.engine_flags = detect_engine(game.view, game.database, game.encoding, game.config, log);
  game.translation.scan_languages(game.view, std::nullopt, log);
  return game;
}

std::optional<std::uint32_t> open_game_release(const vfs::FileSystemView& folder, const lcf::LogSink& log) {
  OpenedGame game(folder);
  std::optional<FileReads> reads;
  // Failure reasons are dropped: a folder that is no game and an XML project both give no release.
  if (!recognise_game(game, reads, log) || game.xml_project) return std::nullopt;
  auto engine = static_cast<std::uint32_t>(game.config.engine_flags);
  // Same order of sources as detect_engine, but the configuration is left unchanged and no patch
  // libraries are looked for.
  if (engine == 0) engine = executable_engine(game.view, game.config, log);
  if (engine != 0) {
    // Reduces the flags to the bare release: 14 contains the 2003 bit (2) and gives kRpg2003; 13
    // is 8 + 4 + 1, lacks it and gives kRpg2000.
    return (engine & lcf::engine_flags::kRpg2003) != 0 ? lcf::engine_flags::kRpg2003 : lcf::engine_flags::kRpg2000;
  }
  const auto path = find_name(game.view, vfs::aliased_file_name(game.aliases, "RPG_RT", "ldb"));
  if (!path) return std::nullopt;
  // Reached when neither the configuration nor the executable names an engine. If the recognition
  // already read this file for a checksum, those bytes are reused.
  const auto& bytes = reads->read(*path);
  if (!bytes) return std::nullopt;
  // Takes no encoding, so the release can be told without choosing one.
  const auto system = lcf::read_ldb_system(*bytes);
  if (!system) return std::nullopt;
  return database_release(*system);
}

}  // namespace corvalen::runtime
