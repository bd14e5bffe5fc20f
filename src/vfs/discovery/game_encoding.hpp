// The encoding of a game's texts, chosen the same way wherever a game is
// opened without being told (the boot, the host's folder probe, the corpus
// tool): the one the game's "RPG_RT.ini" names, else UTF-8 for the XML
// form, else the best guess from a binary game's own texts, else the
// locale's default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lcf/environment.hpp"
#include "lcf/log_sink.hpp"
#include "vfs/discovery/meta.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// The XML form's files are UTF-8 text, and so are the texts of its games.
inline constexpr std::string_view kXmlProjectEncoding = "utf-8";

// The encoding name for the game in `game`, whose data files carry the
// extensions `aliases` gives. An "Encoding" the INI names (other than
// "auto" in any letter case) wins. Otherwise an XML project (is_xml_project)
// gets kXmlProjectEncoding, and a binary game's database is read byte for
// byte (only the texts sampled, read_ldb_sampled_texts) and ranked with
// detect_database_encoding, helped, when its own texts
// are too few or all ASCII, by the message texts of up to six maps and by
// the game title and the map names. The first candidate under which the
// database's non-ASCII asset names (title picture and music when the title
// screen shows, system graphic, cursor sound) are all found is taken, else
// the first candidate. A game with nothing to guess from gets the locale's
// default from `environment`.
//
// `requested`, the launch's choice, comes first: any text other than "auto"
// (in any letter case) is taken as it is, and "auto" guesses without
// asking the INI.
std::string choose_game_encoding(const FileSystemView& game, const FileAliases& aliases = {},
                                 const lcf::Environment& environment = lcf::process_environment(),
                                 std::string_view requested = {}, const lcf::LogSink& log = {});

// What the choice needs of the game, found by a caller that looks anyway:
// "RPG_RT.ini" (empty when missing or unreadable), the database and the map
// tree (none when missing or unreadable), and whether the game is in the
// XML form (is_xml_project).
struct GameEncodingFiles {
  std::span<const std::uint8_t> ini;
  std::optional<std::span<const std::uint8_t>> database;
  std::optional<std::span<const std::uint8_t>> map_tree;
  bool xml_project = false;
};

// The same choice over files already read; only the sampled maps are read
// here, and each one that cannot be read or parsed is skipped with a
// warning to `log`. The database's bytes are not parsed as a whole, so the
// caller's one read of the database in the chosen encoding is the only one.
std::string choose_game_encoding(const FileSystemView& game, const FileAliases& aliases,
                                 const GameEncodingFiles& files, const lcf::Environment& environment,
                                 const lcf::LogSink& log = {}, std::string_view requested = {});

}  // namespace corvalen::vfs
