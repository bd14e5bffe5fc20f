/*
 * Lays out and paints one line of text. The line is measured first, because alignment needs the
 * full width before the first glyph is placed; then each token is painted and its drawn width
 * moves the pen. Both public functions run the same template and differ only in the callback,
 * which either does nothing or collects text and boxes.
 */
#include "gfx/text/text_draw.hpp"

#include <algorithm>

#include "gfx/text/text_measure.hpp"
#include "gfx/text/text_token.hpp"
#include "lcf/arith.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::gfx {
namespace {

// Surrogates and values above U+10FFFF have no valid UTF-8 form, so they are kept out of the
// recorded text.
bool is_scalar_value(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// Draws the text and hands every painted token with its pen position and
// advance to `record`; gives (width drawn, height).
template <typename Record>
DrawnSize draw_tokens(Bitmap& destination, std::int32_t x, std::int32_t y, const TextStyle& style,
                      std::string_view text, Record&& record) {
  if (text.empty()) return {};
  const PixelRect size = measure_text_size(style.main, style.exfont, text);
  if (style.align == 1) {
    // With x 100 and a measured width of 25, drawing starts at 100 - 12 = 88.
    x = lcf::saturating_sub(x, size.width / 2);
  } else if (style.align != 0) {
    x = lcf::saturating_sub(x, size.width);
  }
  std::int32_t drawn = 0;
  // Without an escape character, message escapes are painted as ordinary characters.
  for (TextToken token = next_text_token(text, std::nullopt); token.kind != TokenKind::End;
       token = next_text_token(token.rest, std::nullopt)) {
    const Font& font = token.exfont ? style.exfont : style.main;
    const std::int32_t pen = lcf::saturating_add(x, drawn);
    const DrawnSize glyph = font.draw_glyph_system_color(destination, pen, y, style.system, style.colour, token.code);
    // Called after painting, when the advance is known; the height is that of the whole line.
    record(token, pen, glyph.width, size.height);
    drawn = lcf::saturating_add(drawn, glyph.width);
  }
  return {drawn, size.height};
}

}  // namespace

DrawnSize draw_text(Bitmap& destination, std::int32_t x, std::int32_t y, const TextStyle& style,
                    std::string_view text) {
  return draw_tokens(destination, x, y, style, text, [](const TextToken&, std::int32_t, std::int32_t, std::int32_t) {});
}

RecordedText draw_text_recorded(Bitmap& destination, std::int32_t x, std::int32_t y, const TextStyle& style,
                                std::string_view text) {
  RecordedText recorded;
  const std::int32_t run_height_floor = std::max(style.main.pixel_size(), 1);
  const DrawnSize size = draw_tokens(
      destination, x, y, style, text,
      [&](const TextToken& token, std::int32_t pen, std::int32_t advance, std::int32_t height) {
        // A skipped token leaves no run, yet an ExFont glyph still moves the pen, so neighbouring
        // runs may have a gap between them.
        if (token.exfont || token.code < 32 || token.code == 127 || !is_scalar_value(token.code)) return;
        const auto start = static_cast<std::uint32_t>(recorded.text.size());
        lcf::append_utf8(recorded.text, token.code);
        // Offsets count bytes, not characters: a two-byte character after "a" gets start 1 and end
        // 3. The minimums keep each box at least one pixel wide and as high as the main font.
        recorded.runs.push_back({start, static_cast<std::uint32_t>(recorded.text.size()), pen, y,
                                 std::max(advance, 1), std::max(height, run_height_floor)});
      });
  recorded.width = size.width;
  recorded.height = size.height;
  return recorded;
}

}  // namespace corvalen::gfx
