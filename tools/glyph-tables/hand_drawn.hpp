// The glyphs drawn by hand in this folder: the "RMG2000-compatible" table
// (no free font of that look exists) and the U+FFFD replacement record.
#pragma once

#include <expected>
#include <string>

#include "font_tables.hpp"

namespace corvalen::tools::glyphs {

// The RMG2000-compatible glyphs: half width only, each code point once.
std::expected<Table, std::string> load_rmg2000(const std::string& path);

// The replacement record: one full-width U+FFFD glyph.
std::expected<Glyph, std::string> load_replacement(const std::string& path);

// The glyphs the RMG2000-compatible file was started from before it was
// edited: for ASCII, Latin-1, Latin Extended-A, Cyrillic U+0400..U+045F and
// U+2010..U+2026, the Gothic's half-width glyph, else ttyp0's.
Table seed_rmg2000(const Table& gothic, const Table& ttyp0);

}  // namespace corvalen::tools::glyphs
