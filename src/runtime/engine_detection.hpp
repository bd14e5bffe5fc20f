// Which engine release a game was made for, and which patches it carries,
// told from its configuration, its executable, its database and the
// marker files in its folder.
#pragma once

#include <cstdint>
#include <string_view>

#include "lcf/database/database.hpp"
#include "lcf/log_sink.hpp"
#include "runtime/config.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::runtime {

// A common event with a Maniac trigger (6 or 7), or a Maniac event command
// (codes 3001 to 3099) in a common event or a troop page.
bool database_uses_maniac(const lcf::Database& database);

// The engine flags (vfs::engine_flags) of the game in `game`: the
// configuration's; when it names none, the version information of the
// executable its EnginePath names inside the game (else "RPG_RT.exe"),
// which may also give the Maniac level when the engine INI gave no patch
// key; when that names none, a guess from the database and the folder.
// Then, unless the engine INI gave a patch key or patch support is off,
// the patch marker files switch their patches on. An executable that is
// there but cannot be opened is skipped with a warning to `log`.
std::uint32_t detect_engine(const vfs::FileSystemView& game, const lcf::Database& database,
                            std::string_view encoding, GameConfig& config, const lcf::LogSink& log);

}  // namespace corvalen::runtime
