// The part of a database file that encoding detection looks at, read
// straight from the file's bytes before the game's encoding is known. The
// detection needs a few hundred texts of a file that may hold megabytes of
// records: reading only those lets the game read its database once, in
// the encoding chosen.
#pragma once

#include <cstdint>
#include <span>

#include "lcf/database/database.hpp"
#include "lcf/reader/lcf_error.hpp"

namespace corvalen::lcf {

// A database holding, with one character per byte as read_ldb_raw gives
// them, exactly the texts that database_text_sample, database_text_sample_short
// and the asset-name check of the encoding choice take: the terms, the
// system record, the names of the actors, items, skills and enemies, the
// actors' titles and the items' and skills' descriptions; and, only when
// those are all ASCII (database_text_sample goes on past them only then),
// the names of the states, classes, switches and variables and the common
// events with the commands whose text the player sees
// (is_shown_text_command), each with its code and text. Every other chunk
// and command is passed over undecoded. Fails where read_ldb_raw fails on
// the parts it reads (a wrong header, a record cut off).
LcfResult<Database> read_ldb_sampled_texts(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::lcf
