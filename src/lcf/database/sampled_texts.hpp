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
// system record, the names of the actors, classes, items, skills, enemies,
// states, switches and variables, the actors' titles, the items' and
// skills' descriptions, and the common events with their commands. Every
// other chunk is passed over unread. Fails where read_ldb_raw fails on
// those parts (a wrong header, a record cut off).
LcfResult<Database> read_ldb_sampled_texts(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::lcf
