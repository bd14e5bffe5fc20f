// Reading a game's database and map tree at boot, in the XML form
// ("LOAM_RT.ndb", "LOAM_RT.nmt") or the binary one ("RPG_RT.ldb",
// "RPG_RT.lmt" under the game's aliases). Every failure names its file.
#pragma once

#include <string_view>

#include "player/player_error.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::player {

// Fills the game state's database and map tree from the game in `view`.
// The binary form is read in the game state's encoding: both files are
// found and read before either is parsed, and a database parsed before a
// failing map tree stays; while input is recorded, the CRC-32 of each file
// goes into the recording. Fails with "Missing {}", "Error loading {}: {}",
// "Error reading {}: {}" or the parse error of the file's form.
PlayerResult<void> load_game_data(runtime::GameState& game, const vfs::FileSystemView& view, bool xml_project,
                                  const vfs::FileAliases& aliases);

}  // namespace corvalen::player
