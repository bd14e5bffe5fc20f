// Font code positions to Unicode, through the same indexes our text decoders
// use, so that a decoded character finds the glyph drawn for its position.
#pragma once

#include <cstdint>
#include <optional>

namespace corvalen::tools::glyphs {

// A JIS X 0208 position as fonts store it: row byte and cell byte, 0x21..0x7E.
std::optional<char32_t> jis_x0208_to_unicode(std::uint32_t position);

// A KS C 5601 (KS X 1001) position, stored the same way.
std::optional<char32_t> ks_c_5601_to_unicode(std::uint32_t position);

// A JIS X 0201 byte: the Roman half (yen sign at 0x5C, overline at 0x7E)
// and the half-width katakana 0xA1..0xDF.
std::optional<char32_t> jis_x0201_to_unicode(std::uint32_t position);

}  // namespace corvalen::tools::glyphs
