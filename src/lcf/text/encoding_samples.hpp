// Byte samples of a game's own texts, for guessing the encoding of a game
// that does not name it. The database is read with read_ldb_sampled_texts
// (or read_ldb_raw) first, so every text still holds its stored bytes; a
// text enters a sample as those bytes followed by one space (an empty text
// adds nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/text/encoding.hpp"

namespace corvalen::lcf {

// A sample holding this many high bytes (0x80 or more) is ranked without
// the extra samples.
inline constexpr std::size_t kSampleEnoughHighBytes = 24;

// The bytes of a text read in raw-byte mode (to_latin1_bytes) and one
// space; an empty text adds nothing.
void append_sample_text(Bytes& sample, std::string_view text);

// The bytes of 0x80 or more.
std::size_t count_high_bytes(std::span<const std::uint8_t> bytes);

// Whether an event command of this code shows its text to the player: a
// message line or a choice (ShowMessage, ShowChoice and their
// continuations), the commands samples take texts from.
bool is_shown_text_command(std::int32_t code);

// The eleven title-screen and save-menu terms: the texts every game
// translates first.
Bytes database_text_sample_short(const Database& database);

// The graphic names of the system record, the menu and battle terms and the
// first 16 actors, items, skills and enemies; only when all of that is
// ASCII, the rest of those tables, the states, classes, switch and variable
// names and the common events with their message and choice texts.
Bytes database_text_sample(const Database& database);

// Every "GameTitle" value of an INI file that has not been decoded yet
// (any section, any letter case of the key), each followed by a space.
Bytes game_title_bytes_from_ini(std::span<const std::uint8_t> ini_bytes);

// Encoding names for the database's texts, best first (guess_encodings).
// `extra_a` is ranked alone when the short sample is ASCII and it holds at
// least 4 high bytes; otherwise both extras are appended to a full sample
// of fewer than 24 high bytes. The player passes the message texts of the
// maps as `extra_a`, and the game title with the map names as `extra_b`.
std::vector<std::string> detect_database_encoding(const Database& database, std::span<const std::uint8_t> extra_a,
                                                  std::span<const std::uint8_t> extra_b);

}  // namespace corvalen::lcf
