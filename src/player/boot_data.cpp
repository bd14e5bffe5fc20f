/*
 * Reads a game's database and map tree and puts them into the game state. For a binary game this
 * takes two calls: the first returns the raw bytes, which the boot may use to choose the encoding,
 * and the second takes them back, or the read error, and parses them in that encoding. The XML
 * form is found, read and parsed in one call. Data from a game that is already opened are copied
 * instead of parsed. Failures come back as platform errors with a text.
 */
#include "player/boot_data.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>

#include "lcf/database/database.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/propagate.hpp"
#include "runtime/game_opener.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::player {
namespace {

constexpr std::string_view kXmlDatabase = "LOAM_RT.ndb";
constexpr std::string_view kXmlMapTree = "LOAM_RT.nmt";

PlayerError failed(std::string message) { return PlayerError::platform(std::move(message)); }

PlayerResult<std::string> find_data_file(const vfs::FileSystemView& view, std::string_view name) {
  auto found = view.find(vfs::FileQuery{std::nullopt, std::string(name), {}, false});
  if (!found) return std::unexpected(failed(fmt::format("Missing {}", name)));
  return std::move(*found);
}

// The file at `path`; the errors name `shown`. An XML file's read error is
// told apart from its open error, a binary file's is not.
PlayerResult<vfs::Bytes> read_data_file(const vfs::FileSystemView& view, const std::string& path,
                                        std::string_view shown, std::string_view read_error) {
  auto opened = view.open_read(path);
  if (!opened) return std::unexpected(failed(fmt::format("Error loading {}: {}", shown, opened.error().format_message())));
  auto bytes = vfs::read_all_bytes(*opened);
  if (!bytes) return std::unexpected(failed(fmt::format("{} {}: {}", read_error, shown, bytes.error().format_message())));
  return std::move(*bytes);
}

// Moves the value out of a successful result; on failure the kind is put in front, as in "LDB
// parse error: ...".
template <typename T>
PlayerResult<T> parsed(lcf::LcfResult<T> result, std::string_view kind) {
  if (!result) return std::unexpected(failed(fmt::format("{} parse error: {}", kind, result.error())));
  return std::move(*result);
}

// The data are replaced before they are read; a failed read leaves them
// empty.
void clear_game_data(runtime::GameState& game) {
  game.database = lcf::Database{};
  game.map_tree = lcf::TreeMap{};
}

// The opened game is const and keeps its own data, so its owner can go on using them.
void copy_opened(runtime::GameState& game, const runtime::OpenedGame& opened) {
  game.database = opened.database;
  game.map_tree = opened.map_tree;
}

PlayerResult<void> load_xml(runtime::GameState& game, const vfs::FileSystemView& view) {
  CORVALEN_ASSIGN_OR_RETURN(const std::string database_path, find_data_file(view, kXmlDatabase));
  CORVALEN_ASSIGN_OR_RETURN(const vfs::Bytes database_bytes,
                            read_data_file(view, database_path, database_path, "Error reading"));
  // The database is in place before the map tree is looked for. If the tree then fails, the new
  // database stays beside the empty tree left by clear_game_data().
  CORVALEN_ASSIGN_OR_RETURN(game.database, parsed(lcf::read_ldb_xml(database_bytes), "NDB"));
  CORVALEN_ASSIGN_OR_RETURN(const std::string tree_path, find_data_file(view, kXmlMapTree));
  CORVALEN_ASSIGN_OR_RETURN(const vfs::Bytes tree_bytes, read_data_file(view, tree_path, tree_path, "Error reading"));
  CORVALEN_ASSIGN_OR_RETURN(game.map_tree, parsed(lcf::read_lmt_xml(tree_bytes), "NMT"));
  return {};
}

PlayerResult<vfs::Bytes> read_binary(const vfs::FileSystemView& view, const std::string& name) {
  CORVALEN_ASSIGN_OR_RETURN(const std::string path, find_data_file(view, name));
  // Errors name the file that was asked for, not the path found for it, unlike in the XML form.
  return read_data_file(view, path, name, "Error loading");
}

// The bytes are needed even with an opened game, because the checksums of a recording are taken
// from them.
PlayerResult<void> load_binary(runtime::GameState& game, const BinaryDataFiles& files, const runtime::OpenedGame* opened) {
  if (opened) {
    copy_opened(game, *opened);
  } else {
    CORVALEN_ASSIGN_OR_RETURN(game.database, parsed(lcf::read_ldb(files.database, game.encoding), "LDB"));
    CORVALEN_ASSIGN_OR_RETURN(game.map_tree, parsed(lcf::read_lmt(files.map_tree, game.encoding), "LMT"));
  }
  // The checksums cost a pass over both files: only a recording keeps them.
  if (game.input.recording()) {
    game.input.record_event('L', fmt::format("ldb 0x{}", vfs::crc_hex(files.database)));
    game.input.record_event('L', fmt::format("lmt 0x{}", vfs::crc_hex(files.map_tree)));
  }
  return {};
}

}  // namespace

// The names go through the aliases, so settle_data_files() must have filled them. The first
// failure returns, and a missing database means the map tree isn't tried.
PlayerResult<BinaryDataFiles> read_binary_data_files(const vfs::FileSystemView& view, const vfs::FileAliases& aliases) {
  BinaryDataFiles files;
  CORVALEN_ASSIGN_OR_RETURN(files.database, read_binary(view, vfs::aliased_file_name(aliases, "RPG_RT", "ldb")));
  CORVALEN_ASSIGN_OR_RETURN(files.map_tree, read_binary(view, vfs::aliased_file_name(aliases, "RPG_RT", "lmt")));
  return files;
}

PlayerResult<void> load_xml_game_data(runtime::GameState& game, const vfs::FileSystemView& view,
                                      const runtime::OpenedGame* opened) {
  // No clearing is needed here, as the copy overwrites both the database and the map tree, and no
  // file is read.
  if (opened) {
    copy_opened(game, *opened);
    return {};
  }
  clear_game_data(game);
  return load_xml(game, view);
}

PlayerResult<void> load_binary_game_data(runtime::GameState& game, PlayerResult<BinaryDataFiles> files,
                                         const runtime::OpenedGame* opened) {
  clear_game_data(game);
  // A read error from before the encoding was chosen surfaces here. The data are already cleared
  // by then, and the error ends the load even when an opened game could have supplied them.
  CORVALEN_ASSIGN_OR_RETURN(const BinaryDataFiles read, std::move(files));
  return load_binary(game, read, opened);
}

}  // namespace corvalen::player
