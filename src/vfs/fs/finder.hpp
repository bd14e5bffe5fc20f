// Game discovery: what a folder holds before any game data is read. Is it
// a game this engine plays (the RPG_RT binary files, the engine family's
// XML files, or the binary files renamed), a game packed into one package
// file, or a project of another engine; does the game belong to the
// updated release of its engine. Also the shape of a missing asset's name.
//
// Keeps no state and never fails outward: every question looks at the
// given view through its case-insensitive lookup and directory cache, and a
// folder that cannot be listed, or a size the backend cannot tell, counts
// as absent or unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// What detect_project_kind recognises by marker files; the host's probe
// reports the code. Every kind but Playable means the folder holds no game
// for this engine; the others are named by their markers.
enum class ProjectKind : std::uint8_t {
  None = 0,
  Playable = 1,
  Rgss10Dll = 2,
  Rgss20Dll = 3,
  Rgss30Dll = 4,
  NwDll = 5,
  GuruGuruSmf4Dll = 6,
  // "RPG_RT.rs1": a Maniac project with encrypted data, which the engine
  // does not play.
  EncryptedManiac = 7,
  SwnameWithRpgFile = 8,
  SwnameWithGeology = 9,
};

// "RPG_RT.ldb" and "RPG_RT.lmt" are present.
bool is_rpg_rt_project(const FileSystemView& view);
// "LOAM_RT.ndb" and "LOAM_RT.nmt" are present.
bool is_xml_project(const FileSystemView& view);
// guess_database_files finds two candidates with their extensions.
bool is_renamed_project(const FileSystemView& view);

// The first kind whose markers are present: a playable project, then the
// others in ProjectKind's order, except that SwnameWithGeology is tested
// before SwnameWithRpgFile.
ProjectKind detect_project_kind(const FileSystemView& view);

// The game inside the folder's one package file (name ending ".corvalen",
// ".cext" or the family's ".loamkin", any ASCII case; an archive or a
// folder), when it is a project. Two such entries make it ambiguous: none.
std::optional<FileSystemView> find_game_package(const FileSystemView& view);

// Whether the updated release applies to a game settled on RPG Maker 2000
// (lcf::engine_flags::kRpg2000) or 2003 (kRpg2003): MP3 files in "music"
// (unless a "Harmony.dll" other than the stock one is present), else the
// size of "RPG_RT.exe", else the engine and whether the game's text is in
// the Japanese code page.
bool detect_engine_revision_flag(const FileSystemView& view, std::uint32_t engine, bool japanese_encoding);

// The size of the file that a case-insensitive lookup of `name` finds,
// when the backend can tell.
std::optional<std::uint64_t> found_file_size(const FileSystemView& view, std::string_view name);

// The name of a missing asset as recorded: trimmed, "/"-separated, without
// empty, "." and ".." parts; a path that was absolute (or had a drive
// letter) keeps only its last part. Empty when nothing is left.
std::string normalize_asset_path(std::string_view path);

}  // namespace corvalen::vfs
