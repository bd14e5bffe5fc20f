/*
 * Adds up glyph advances in two ways. Whole strings are split by `next_text_token` without an
 * escape character, the same walk that drawing uses, so `$` escapes are measured as glyphs.
 * `measure_char` instead reads one unit from the front of the text, message escapes included, and
 * reports the bytes it took; `measure_text_width` repeats it until the text is used up.
 */
#include "gfx/text/text_measure.hpp"

#include <algorithm>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/text_token.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

bool has_no_width(char32_t code) { return code < 32 || code == 127; }

std::int32_t main_advance(const Font& main, char32_t code) {
  return has_no_width(code) ? 0 : main.glyph_metrics(code).advance;
}

// These letters form a control sequence only when a bracketed argument follows; alone they do not.
bool is_control_letter(char32_t c) {
  switch (c) {
    case U'C': case U'N': case U'S': case U'V': case U'c': case U'n': case U's': case U'v':
      return true;
    default:
      return false;
  }
}

bool is_two_character_control(char32_t c) {
  switch (c) {
    case U'!': case U'$': case U'.': case U'<': case U'>': case U'^': case U'|':
      return true;
    default:
      return false;
  }
}

CharMeasure plain(const DecodedCharacter& c, const Font& main) {
  return {c.length, static_cast<std::int32_t>(c.code), main_advance(main, c.code), c.code == U' '};
}

}  // namespace

PixelRect measure_text_size(const Font& main, const Font& exfont, std::string_view text) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  for (TextToken token = next_text_token(text, std::nullopt); token.kind != TokenKind::End;
       token = next_text_token(token.rest, std::nullopt)) {
    const Font& font = token.exfont ? exfont : main;
    if (has_no_width(token.code)) {
      // A line feed raises the height to the font's size, so a text of line feeds alone has height
      // but no width. Other control characters add neither.
      if (token.code == U'\n') height = std::max(height, font.pixel_size());
      continue;
    }
    width = lcf::saturating_add(width, font.glyph_metrics(token.code).advance);
    height = std::max(height, font.pixel_size());
  }
  return {0, 0, width, height};
}

PixelRect measure_text_size_default_exfont(const Font& main, std::string_view text) {
  return measure_text_size(main, *Font::exfont(builtin_exfont()), text);
}

CharMeasure measure_char(std::string_view text, const Font& main, const Font& exfont,
                         std::optional<char32_t> escape) {
  if (text.empty()) return {};
  const DecodedCharacter c = decode_first(text);
  const std::string_view rest = text.substr(c.length);
  // An escape character that ends the text has nothing to escape and is measured as a plain
  // character.
  if (escape && c.code == *escape && !rest.empty()) {
    const DecodedCharacter n = decode_first(rest);
    const std::uint64_t both = c.length + n.length;
    // A doubled escape stands for one visible escape character but takes the bytes of both.
    if (n.code == *escape) return {both, static_cast<std::int32_t>(n.code), main_advance(main, n.code), false};
    if (is_control_letter(n.code) && rest.size() > n.length && rest[n.length] == '[') {
      if (const auto close = rest.find(']', n.length + 1); close != std::string_view::npos) {
        // `close` is an index into `rest`, so the escape's own length and the bracket are added:
        // for "\C[12]" it is 4, giving 1 + 4 + 1 = 6 bytes.
        return {c.length + close + 1, -1, 0, false};
      }
    }
    if (is_two_character_control(n.code)) return {both, -1, 0, false};
    // Half a space, at least one pixel: a space of 7 gives 3, and a space of 1 still gives 1.
    if (n.code == U'_') return {both, 32, std::max(1, main_advance(main, U' ') / 2), true};
    // An unknown sequence takes only the escape character; the letter after it is measured by the
    // next call.
    return plain(c, main);
  }
  if (exfont_letter_escape(text)) return {2, -1, exfont.glyph_metrics(text[1]).advance, false};
  return plain(c, main);
}

std::uint32_t measure_text_width(std::string_view text, const Font& main, std::optional<char32_t> escape) {
  // Made once before the loop, since each request decodes the sheet again.
  const SharedFont exfont = Font::exfont(builtin_exfont());
  std::uint32_t width = 0;
  while (!text.empty()) {
    const CharMeasure c = measure_char(text, main, *exfont, escape);
    // The clamp comes before the cast, because a negative advance would turn into a huge unsigned
    // width.
    width = lcf::saturating_add(width, static_cast<std::uint32_t>(std::max(c.advance, 0)));
    text.remove_prefix(static_cast<std::size_t>(c.bytes));
  }
  return width;
}

}  // namespace corvalen::gfx
