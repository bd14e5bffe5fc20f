/*
 * Serialises a glyph field by field, low byte first, so the record does not depend on the host's
 * byte order: U+3042 starts with 42 30.
 */
#include "glyph.hpp"

namespace corvalen::tools::glyphs {
namespace {

void put_u16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

std::string record_bytes(const Glyph& glyph) {
  std::string out;
  put_u16(out, glyph.code_point);
  out += static_cast<char>(glyph.full_width ? 1 : 0);
  out += '\0';
  for (std::uint16_t row : glyph.rows) put_u16(out, row);
  return out;
}

}  // namespace corvalen::tools::glyphs
