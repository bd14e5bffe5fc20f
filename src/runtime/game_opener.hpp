// Opens a game folder for whoever needs its data: recognises the game (or
// the game package inside the folder), reads the engine INI, the meta
// file, "RPG_RT.ini", the database and the map tree once each, chooses the
// text encoding, settles the engine release and the patches, and scans the
// translations. The host's folder probe turns the result into its answer;
// the boot of a game builds its state from it. Nothing is kept between
// calls, and every file that is skipped is logged.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "lcf/database/database.hpp"
#include "lcf/environment.hpp"
#include "lcf/log_sink.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/text/ini.hpp"
#include "runtime/config.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/view.hpp"
#include "vfs/translation/translation.hpp"

namespace corvalen::runtime {

// Why a folder gives no game to play.
struct GameOpenFailure {
  enum class Kind : std::uint8_t {
    // None of the project forms (also a renamed project whose data files
    // cannot both be guessed).
    NotAGame,
    // A Maniac project with encrypted data ("RPG_RT.rs1").
    Encrypted,
    // A data file is not there; `file` is the name looked for.
    MissingFile,
    // An XML data file cannot be opened.
    OpenFailed,
    // A data file cannot be read (an XML one also when it is not UTF-8).
    ReadFailed,
    CorruptDatabase,
    CorruptMapTree,
  };
  Kind kind = Kind::NotAGame;
  // The XML form was found (and its files were the ones looked for).
  bool xml_project = false;
  // The data file concerned: as found, except for MissingFile.
  std::string file;
  // The underlying error's text; empty for the first three kinds.
  std::string detail;
};

// Section "RPG_RT" of "RPG_RT.ini".
struct GameIniSettings {
  struct ScreenSize {
    std::int32_t width = 320;
    std::int32_t height = 240;
  };
  // "GameTitle" as the INI gives it; none when the key is missing.
  std::optional<std::string> title;
  // "FullPackageFlag" is exactly "1".
  bool full_package = false;
  // "WinW" and "WinH" (320 and 240 when missing), each at least 16, when
  // either key is present.
  std::optional<ScreenSize> screen_size;
};

// The section "RPG_RT" of a parsed "RPG_RT.ini"; malformed lines do not
// stop its keys from being read.
GameIniSettings read_game_ini_settings(const lcf::IniDocument& ini);

struct OpenedGame {
  explicit OpenedGame(vfs::FileSystemView game_view) : view(std::move(game_view)) {}

  // The game: the folder given, or the package inside it.
  vfs::FileSystemView view;
  // The data are in "LOAM_RT.ndb" and "LOAM_RT.nmt".
  bool xml_project = false;
  vfs::GameMeta meta;
  // The extensions of a renamed project's data files.
  vfs::FileAliases aliases;
  // The defaults, then the engine INI, then what the executable and the
  // patch marker files tell.
  GameConfig config;
  // The engine INI ("Corvalen.ini", else "Loamkin.ini"), as found.
  std::optional<std::string> engine_ini_path;
  // "utf-8" for the XML form.
  std::string encoding;
  std::string database_path;
  std::string map_tree_path;
  lcf::Database database;
  lcf::TreeMap map_tree;
  // "RPG_RT.ini" as found, and its settings unless it could not be read.
  std::optional<std::string> game_ini_path;
  std::optional<GameIniSettings> game_ini;
  // vfs::engine_flags bits.
  std::uint32_t engine_flags = 0;
  // The languages found; none loaded.
  vfs::Translation translation;
};

// Opens the game in `folder` with the locale default of `environment` for
// a binary game that gives nothing to guess its encoding from.
std::expected<OpenedGame, GameOpenFailure> open_game(const vfs::FileSystemView& folder,
                                                     const lcf::Environment& environment,
                                                     const lcf::LogSink& log = {});

// The release the game in `folder` was made for (lcf::engine_flags::kRpg2000
// or kRpg2003) by the rules open_game settles it with, for a caller that
// needs nothing else: the configuration's engine, else the executable's,
// else the database's. So the database is read only when neither names
// one, and then only its system record; the map tree, the maps and
// "RPG_RT.ini" are never read, so a game whose other files are damaged
// still tells its release. None for the XML form, for a folder open_game
// stops at before its data files, and for a database that cannot be read.
std::optional<std::uint32_t> open_game_release(const vfs::FileSystemView& folder, const lcf::LogSink& log = {});

}  // namespace corvalen::runtime
