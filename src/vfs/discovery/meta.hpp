// The game's meta file ("Meta.ini") and its file aliases. Some games keep
// their database, map tree and maps under other extensions than "ldb",
// "lmt" and "lmu"; the meta file names them per game, in a section picked
// by checksums of the game's data files. Without a meta entry the aliases
// are guessed from the data files' sizes. Nothing here fails outward: a
// missing, unreadable or foreign meta file reads as no meta file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lcf/log_sink.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

struct GuessedFile;  // ext_guesser.hpp

inline constexpr std::string_view kMetaFileName = "Meta.ini";
// The keys of a game's section that name its extensions (without the dot).
inline constexpr std::string_view kLdbFileAliasKey = "LdbFileAlias";
inline constexpr std::string_view kLmtFileAliasKey = "LmtFileAlias";
inline constexpr std::string_view kLmuFileAliasKey = "LmuFileAlias";

// The sections of a meta file. Section names and keys ignore ASCII case;
// values stay as written, trimmed. Entries before the first header belong
// to the section with the empty name.
class MetaIni {
 public:
  std::string get(std::string_view section, std::string_view key, std::string_view default_value) const;
  bool has_key(std::string_view section, std::string_view key) const;
  // A later value of the same section and key replaces the earlier one.
  void set(std::string_view section, std::string_view key, std::string value);

 private:
  // Keyed by lcf::ini_entry_key(section, key).
  std::map<std::string, std::string, std::less<>> entries_;
};

struct GameMeta {
  // The section describing this game; empty while none is chosen.
  std::string section;
  // Absent without a meta file, when it cannot be read, or when its
  // "Corvalen" / "FileFormatVersion" is not exactly "1".
  std::optional<MetaIni> ini;
};

// Standard extension ("ldb", "lmt", "lmu": lower case, no dot) to the
// extension the game uses instead (no dot).
using FileAliases = std::map<std::string, std::string, std::less<>>;

// The checksum text (file_crc_hex's form) of the file at a real path of
// the view, for a caller that reads the file anyway; empty: file_crc_hex.
using FileChecksums = std::function<std::string(std::string_view path)>;

// Reads the meta file at `path` (a real path inside the view, as a lookup
// found it), then picks the section for "RPG_RT.lmt" and "RPG_RT.ldb". A
// meta file that cannot be read, or is of another format version, is
// skipped with a warning to `log`.
GameMeta read_game_meta(const FileSystemView& view, std::string_view path, const FileChecksums& checksums = {},
                        const lcf::LogSink& log = {});

// Lines are "[section]", "key=value" or "key:value" (the first "=" wins
// over ":"), "#" or ";" comments; anything else is skipped. Quotes and
// trailing comments are part of the value. A UTF-8 byte-order mark and
// "\r" before "\n" are dropped.
MetaIni parse_meta_ini(std::string_view text);

// Sets meta.section to "<crc of map tree>/*" when that section has a
// "Name", else to "<crc of map tree>/<crc of database>" when that one has;
// otherwise leaves it. The names are looked up in the view ignoring case;
// a missing map tree changes nothing. Nothing happens without an ini.
void select_meta_section(GameMeta& meta, const FileSystemView& view, std::string_view map_tree_name,
                         std::string_view database_name, const FileChecksums& checksums = {});

// The CRC-32 (zlib's) of the file as eight lower-case hex digits, or empty
// when the path is empty or the file cannot be opened or read.
std::string file_crc_hex(const FileSystemView& view, std::string_view path);

// The CRC-32 (zlib's) of the bytes as eight lower-case hex digits.
std::string crc_hex(std::span<const std::uint8_t> bytes);

// The aliases of a renamed project from its two guessed data files: the
// meta file's "LdbFileAlias" / "LmtFileAlias" when it gives either (this
// may choose meta.section), else by size: the larger file is the database.
FileAliases build_file_aliases(const GuessedFile& first, const GuessedFile& second, const FileSystemView& view,
                               GameMeta& meta, const FileChecksums& checksums = {});

// stem "." and the alias of `extension`, or `extension` itself without one:
// ("RPG_RT", "ldb") gives "RPG_RT.dat" with the alias "ldb" to "dat".
std::string aliased_file_name(const FileAliases& aliases, std::string_view stem, std::string_view extension);

}  // namespace corvalen::vfs
