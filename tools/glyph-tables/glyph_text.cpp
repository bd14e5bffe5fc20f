/*
 * Converts glyphs to and from the hand-editable block text, leaving the pixel rows to the pixel
 * block functions and handling only headers and widths here. Blocks keep their file order, and
 * repeated code points are not rejected at this stage.
 */
#include "glyph_text.hpp"

#include <fmt/format.h>

#include <charconv>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "pixel_blocks.hpp"

namespace corvalen::tools::glyphs {
namespace {

std::expected<std::uint16_t, std::string> parse_header(const PixelBlock& block) {
  const std::string_view header = block.header;
  // Takes what lies between the prefix and the first blank: "U+0041 A" gives "0041", and the note
  // is ignored.
  const std::string_view digits = header.substr(0, header.find(' ')).substr(std::min<std::size_t>(2, header.size()));
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops quietly at the first non-hex character, so the end check is what rejects
  // "00G1". Four digits also keep the value within 16 bits.
  if (!header.starts_with("U+") || digits.size() != 4 || error != std::errc{} || end != digits.data() + digits.size())
    return std::unexpected(fmt::format("line {}: header '{}' is not U+XXXX", block.line, header));
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<std::vector<Glyph>, std::string> parse_glyph_text(std::string_view text) {
  CORVALEN_ASSIGN_OR_RETURN(const auto blocks, parse_pixel_blocks(text, kHeight));
  std::vector<Glyph> glyphs;
  for (const PixelBlock& block : blocks) {
    CORVALEN_ASSIGN_OR_RETURN(const auto code_point, parse_header(block));
    if (block.width != 6 && block.width != 12)
      return std::unexpected(fmt::format("line {}: a glyph is 6 or 12 pixels wide, not {}", block.line, block.width));
    Glyph glyph{.code_point = code_point, .full_width = block.width == 12};
    for (int y = 0; y < kHeight; ++y) glyph.rows[y] = static_cast<std::uint16_t>(block.rows[y]);
    glyphs.push_back(glyph);
  }
  return glyphs;
}

std::string format_glyph_text(const std::vector<Glyph>& glyphs) {
  std::string out;
  for (const Glyph& glyph : glyphs) {
    std::string header = fmt::format("U+{:04X}", glyph.code_point);
    // Space, control characters and U+007F to U+009F would not show as a readable note, so their
    // header is the code alone.
    if (glyph.code_point > 0x20 && glyph.code_point != 0x7F && (glyph.code_point < 0x80 || glyph.code_point >= 0xA0)) {
      header += ' ';
      lcf::append_utf8(header, glyph.code_point);
    }
    // The braces build a vector that widens each 16-bit row to the 32 bits the formatter takes.
    out += format_pixel_block(header, glyph.width(), {glyph.rows.begin(), glyph.rows.end()});
  }
  return out;
}

}  // namespace corvalen::tools::glyphs
