/*
 * Turns a font position into an offset in a decoder index, or into a fixed shift for JIS X 0201,
 * and gives nullopt for positions outside the set or without a character.
 */
#include "code_maps.hpp"

#include "lcf/text/codec/indexes.hpp"

namespace corvalen::tools::glyphs {
namespace {

namespace index = lcf::codec::index;

bool is_gl(unsigned byte) { return byte >= 0x21 && byte <= 0x7E; }

// 0 in an index means no character.
std::optional<char32_t> entry(char32_t code_point) {
  if (code_point == 0) return std::nullopt;
  return code_point;
}

}  // namespace

std::optional<char32_t> jis_x0208_to_unicode(std::uint32_t position) {
  const unsigned row = position >> 8;
  const unsigned cell = position & 0xFF;
  if (position > 0xFFFF || !is_gl(row) || !is_gl(cell)) return std::nullopt;
  // Rows hold 94 cells, so 0x2121 reads entry 0 and 0x2221 entry 94; is_gl keeps both subtractions
  // from going below zero.
  return entry(index::jis0208[(row - 0x21) * 94 + (cell - 0x21)]);
}

std::optional<char32_t> ks_c_5601_to_unicode(std::uint32_t position) {
  const unsigned row = position >> 8;
  const unsigned cell = position & 0xFF;
  if (position > 0xFFFF || !is_gl(row) || !is_gl(cell)) return std::nullopt;
  // The EUC-KR form of the position: both bytes with the high bit set.
  const unsigned lead = row | 0x80;
  const unsigned trail = cell | 0x80;
  // Rows of this index hold 190 trails counted from 0x41: 0x2121 becomes 0xA1A1 and reads entry 32
  // * 190 + 96 = 6176.
  return entry(index::euc_kr[(lead - 0x81) * 190 + (trail - 0x41)]);
}

std::optional<char32_t> jis_x0201_to_unicode(std::uint32_t position) {
  if (position == 0x5C) return U'\u00A5';
  if (position == 0x7E) return U'\u203E';
  if (position >= 0x20 && position < 0x7F) return static_cast<char32_t>(position);
  // The katakana keep their order: 0xA1 gives U+FF61 and 0xDF gives U+FF9F.
  if (position >= 0xA1 && position <= 0xDF) return static_cast<char32_t>(0xFF61 + (position - 0xA1));
  return std::nullopt;
}

}  // namespace corvalen::tools::glyphs
