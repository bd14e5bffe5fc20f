/*
 * Cuts a line of text into pieces that fit a width, in one pass over its code points rather than
 * its bytes, so no character is split. `wrap_line` adds up the caller's glyph widths and, on
 * overflow, ends the piece before the current character if `breaks_anywhere` allows it, otherwise
 * at the last space. With neither, the piece grows past the limit.
 */
#include "battle/text/line_wrap.hpp"

#include <array>
#include <span>
#include <utility>

#include "runtime/messages/term_codes.hpp"

namespace corvalen::battle {
namespace {

constexpr std::array<std::pair<char32_t, char32_t>, 9> kBreakAnywhere = {{
    {0x3000, 0x303F},  // CJK symbols and punctuation
    {0x3040, 0x309F},  // hiragana
    {0x30A0, 0x30FF},  // katakana
    {0x31F0, 0x31FF},  // katakana extensions
    {0x3400, 0x4DBF},  // CJK extension A
    {0x4E00, 0x9FFF},  // CJK ideographs
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFF01, 0xFF60},  // full-width forms
    {0xFFE0, 0xFFE6},  // full-width signs
}};

std::string piece(std::span<const char32_t> code_points, std::size_t from, std::size_t to) {
  return runtime::code_points_to_text(code_points.subspan(from, to - from));
}

}  // namespace

bool breaks_anywhere(char32_t code_point) {
  for (const auto& [low, high] : kBreakAnywhere)
    if (code_point >= low && code_point <= high) return true;
  return false;
}

std::vector<std::string> wrap_line(std::string_view text, std::int32_t limit, const GlyphWidth& width) {
  const std::vector<char32_t> code_points = runtime::text_to_code_points(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t space = 0;  // the remembered break; 0: none (a line never breaks at its start)
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    if (c == U' ' && i != start) space = i;
    sum += width(c);
    // A piece takes its first character however wide it is, so the loop advances.
    if (sum <= limit || i == start) continue;
    if (breaks_anywhere(c)) {
      lines.push_back(piece(code_points, start, i));
      start = i;
      space = 0;
      sum = width(c);
    } else if (space != 0) {
      lines.push_back(piece(code_points, start, space));
      std::size_t next = space + 1;
      while (next < code_points.size() && code_points[next] == U' ') ++next;
      start = next;
      space = 0;
      sum = 0;
      // Measures again from `next`: with glyphs of 6 and a limit of 24, "ab cd" overflows at d,
      // yields "ab" and restarts at c.
      i = next - 1;
    }
  }
  // Empty text yields one empty piece; spaces dropped at the end leave no extra one.
  if (start < code_points.size() || lines.empty()) lines.push_back(piece(code_points, start, code_points.size()));
  return lines;
}

}  // namespace corvalen::battle
