// Measuring text: whole strings (as `draw_text` lays them out) and single
// characters with the message escapes a window's text may hold. A line
// here is one line: a line feed has no width and only counts toward the
// height.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/bitmap/rect.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

struct CharMeasure {
  std::uint64_t bytes = 0;  // how much of the text the character took
  // The character; -1 for a zero-width control sequence or an ExFont
  // glyph; -2 at the end of the text.
  std::int32_t code = -2;
  std::int32_t advance = 0;
  bool is_space = false;
  friend bool operator==(const CharMeasure&, const CharMeasure&) = default;
};

// {0, 0, width, height}: the sum of the advances (ExFont font for "$"
// escapes) and the largest font size among the characters.
PixelRect measure_text_size(const Font& main, const Font& exfont, std::string_view text);
// The same with an ExFont font over the built-in sheet, decoded anew: for
// callers that measure only when a text changes.
PixelRect measure_text_size_default_exfont(const Font& main, std::string_view text);
// The first character of the text, with the message escapes when an
// escape character is given.
CharMeasure measure_char(std::string_view text, const Font& main, const Font& exfont, std::optional<char32_t> escape);

// The sum of `measure_char` advances over the text, with an ExFont font
// over the built-in sheet.
std::uint32_t measure_text_width(std::string_view text, const Font& main, std::optional<char32_t> escape);

}  // namespace corvalen::gfx
