// Which engine release a game was made for, and which patches it carries,
// told from its configuration, its executable, its database and the
// marker files in its folder. The host's folder probe and the game boot
// both decide with these rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/log_sink.hpp"
#include "runtime/config.hpp"
#include "vfs/discovery/exe_reader.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::runtime {

// A common event with a Maniac trigger (6 or 7), or a Maniac event command
// (codes 3001 to 3099) in a common event or a troop page.
bool database_uses_maniac(const lcf::Database& database);

// What the game's executable tells.
struct ExecutableFacts {
  // The EXFONT glyph sheet as a BMP file, when the game has one of its own.
  std::optional<vfs::Bytes> exfont;
  // The engine flags of its version information; 0 when they name none or
  // were not asked for.
  std::uint32_t engine = 0;
  // The raised limits of a known patched build.
  vfs::PatchLimits limits;
};

// Reads the executable that "EnginePath" names inside the game (else
// "RPG_RT.exe"). The version information is read only while the
// configuration names no engine; its Maniac level goes into the
// configuration unless patch settings were given. None when the file does
// not open; one that is there but cannot be opened is reported to `log`.
std::optional<ExecutableFacts> read_executable(const vfs::FileSystemView& game, GameConfig& config,
                                               const lcf::LogSink& log);

// The engine flags of the version information of the executable that
// read_executable reads, which is all that is read of it; 0 when it does
// not open or its version information names no engine.
std::uint32_t executable_engine(const vfs::FileSystemView& game, const GameConfig& config,
                                const lcf::LogSink& log);

// The encoding names that mark a Japanese game.
bool is_japanese_encoding(std::string_view name);

// The release a database was made for, told by its system record:
// lcf::engine_flags::kRpg2003 for an RPG Maker 2003 database, else
// kRpg2000.
std::uint32_t database_release(const lcf::System& system);

// The engine flags told from the database and the folder: 14 for an RPG
// Maker 2003 database beside "ultimate_rt_eb.dll", 13 for an RPG Maker
// 2000 database with a version number, else 2 or 1 with the updated
// release bit when the folder shows that release. `japanese`: the game is
// taken for a Japanese one.
std::uint32_t guess_engine(const vfs::FileSystemView& game, const lcf::Database& database, bool japanese);

// The patch libraries of the folder switch their patches on: "harmony.dll"
// the key patch, "dynloader.dll" DynRPG, "accord.dll" (else Maniac
// commands in the database) Maniac 1 while it is 0, "destiny.dll" Destiny,
// "warp.dll" PowerMode2003 1. Parameters that are disabled or locked keep
// their values.
void detect_patch_libraries(const vfs::FileSystemView& game, const lcf::Database& database, GameConfig& config);

// The probe's decision: the configuration's engine; when it names none,
// the executable's; when that names none, guess_engine with the
// encoding's Japanese test. Then, unless patch settings were given or
// patch support is off, detect_patch_libraries.
std::uint32_t detect_engine(const vfs::FileSystemView& game, const lcf::Database& database,
                            std::string_view encoding, GameConfig& config, const lcf::LogSink& log);

// The display names of the patch switches that are on, then "<name>
// (<value>)" for each patch number above 0.
std::vector<std::string> active_patch_names(const GameConfig& config);

}  // namespace corvalen::runtime
