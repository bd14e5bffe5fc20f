// Reading a game's database and map tree at boot, in the XML form
// ("LOAM_RT.ndb", "LOAM_RT.nmt") or the binary one ("RPG_RT.ldb",
// "RPG_RT.lmt" under the game's aliases). Every failure names its file.
#pragma once

#include <string_view>

#include "player/player_error.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::runtime {
class GameState;
struct OpenedGame;
}  // namespace corvalen::runtime

namespace corvalen::player {

// The binary form's database and map tree as read, before either is parsed
// (parsing waits for the encoding, which may be guessed from these bytes).
struct BinaryDataFiles {
  vfs::Bytes database;
  vfs::Bytes map_tree;
};

// Finds and reads "RPG_RT.ldb" and "RPG_RT.lmt" under the game's aliases,
// both before either is parsed. Fails with "Missing {}" or "Error loading
// {}: {}" naming the file.
PlayerResult<BinaryDataFiles> read_binary_data_files(const vfs::FileSystemView& view, const vfs::FileAliases& aliases);

// Fill the game state's database and map tree: the XML form from the game
// in `view`, the binary form from `files` in the game state's encoding
// (their failure to be read ends the load first). A database parsed before
// a failing map tree stays; while input is recorded, the CRC-32 of each
// binary file goes into the recording. Fail with "Missing {}", "Error
// loading {}: {}", "Error reading {}: {}" or the parse error of the file's
// form. With `opened`, the game's data as opened before in the same form
// and encoding, its database and map tree are copied instead of parsed
// (the binary files are still read, for their failure and checksums).
PlayerResult<void> load_xml_game_data(runtime::GameState& game, const vfs::FileSystemView& view,
                                      const runtime::OpenedGame* opened = nullptr);
PlayerResult<void> load_binary_game_data(runtime::GameState& game, PlayerResult<BinaryDataFiles> files,
                                         const runtime::OpenedGame* opened = nullptr);

}  // namespace corvalen::player
