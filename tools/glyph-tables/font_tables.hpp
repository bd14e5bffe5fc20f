// The tables made from Debian's bitmap fonts, pinned to these packages:
//   xfonts-shinonome 1:0.9.11-7   (public domain)       tables 0 and 1
//   xfonts-base      1:1.0.5+nmu1 (public domain)       table 3
//   xfonts-baekmuk   2.2-9        (Baekmuk licence)     table 4
//   xfonts-efont-unicode 0.4.2-12 (BSD-3-Clause)        table 5
// Each builder prints the positions its fonts hold that map to no code
// point, and fails when a font is missing or a glyph leaves its cell.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "glyph.hpp"

namespace corvalen::tools::glyphs {

using Table = std::vector<Glyph>;  // sorted by code point, no duplicates

// Shinonome Gothic: shnmk12 (JIS X 0208), then shnm6x12a (ISO 8859-1), then
// shnm6x12r (JIS X 0201); a code point in several takes the first.
std::expected<Table, std::string> shinonome_gothic();

// Shinonome Mincho: the kana and kanji of shnmk12min whose bitmap differs
// from the Gothic's.
std::expected<Table, std::string> shinonome_mincho(const Table& gothic);

// "ttyp0": the misc-fixed 6x12 font, every glyph in the Basic Multilingual Plane.
std::expected<Table, std::string> ttyp0();

// Baekmuk: gulim12 (KS C 5601).
std::expected<Table, std::string> baekmuk();

// WenQuanYi: the CJK Unified Ideographs of efont's f12 and a 6-pixel blank U+0020.
std::expected<Table, std::string> wenquanyi();

// The record of a code point, if the table has it.
const Glyph* find_glyph(const Table& table, char32_t code_point);

}  // namespace corvalen::tools::glyphs
