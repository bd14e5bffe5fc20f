/*
 * Finds a code point's record in the built-in glyph tables and scales it into a bitmap.
 * find_builtin_glyph walks the chains in kOrders and ends with the replacement record, so callers
 * get a record for any input. builtin_glyph_bitmap takes its width from builtin_glyph_width, which
 * keeps a glyph's bitmap exactly as wide as its advance.
 */
#include "gfx/text/builtin_font.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using builtin::GlyphRecord;
using builtin::glyph_table;

constexpr std::uint8_t kWenQuanYi = 5;

// Each selector's own tables, then the selector whose order follows.
struct SearchOrder {
  std::array<std::uint8_t, 2> own;
  // Entries of own past this count are filler and are not searched.
  std::size_t own_count;
  int then;  // the selector searched next, -1 for the end
};

// Each chain must reach -1 or the search would not end. Selector 2 goes through 2, 3, 1, 0, 4, 5,
// 3; the second visit to 3 only repeats a miss.
constexpr std::array<SearchOrder, builtin::kGlyphTableCount> kOrders = {{
    {{0, 4}, 2, 5},    // 0: 0, 4, then 5's order (5, 3)
    {{1, 0}, 1, 0},    // 1: 1, then 0's order
    {{2, 3}, 2, 1},    // 2: 2, 3, then 1's order
    {{3, 0}, 1, 0},    // 3: 3, then 0's order
    {{4, 0}, 1, 5},    // 4: 4, then 5's order
    {{5, 3}, 2, -1},   // 5: 5, 3
}};

}  // namespace

GlyphRecord find_builtin_glyph(std::uint8_t selector, char32_t code_point, bool simplified_chinese) {
  if (code_point > 0xFFFF) return builtin::replacement_glyph();
  if (simplified_chinese && selector <= 1) {
    // A miss here falls through to the usual order.
    if (auto record = glyph_table(kWenQuanYi).find(code_point)) return *record;
  }
  int current = selector < kOrders.size() ? selector : 0;
  while (current >= 0) {
    const SearchOrder& order = kOrders[static_cast<std::size_t>(current)];
    for (std::size_t i = 0; i < order.own_count; ++i) {
      if (auto record = glyph_table(order.own[i]).find(code_point)) return *record;
    }
    current = order.then;
  }
  return builtin::replacement_glyph();
}

std::optional<std::uint8_t> builtin_selector_by_name(std::string_view name) {
  const auto& names = builtin::glyph_table_names();
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  // The position in the name list is the selector.
  return static_cast<std::uint8_t>(it - names.begin());
}

std::int32_t builtin_glyph_width(GlyphRecord record, std::int32_t size) {
  const std::int32_t width = record.width();
  if (size == builtin::kGlyphHeight) return width;
  // Width 6 at size 16 gives 8; at size 13 the 6.5 rounds up to 7.
  const double scaled = std::round(static_cast<double>(width) * size / builtin::kGlyphHeight);
  return std::max<std::int32_t>(1, lcf::saturating_cast<std::int32_t>(scaled));
}

std::shared_ptr<Bitmap> builtin_glyph_bitmap(GlyphRecord record, std::int32_t size) {
  const std::int32_t width = record.width();
  const std::int32_t scaled_width = builtin_glyph_width(record, size);
  auto bitmap = Bitmap::create(static_cast<std::uint32_t>(scaled_width), static_cast<std::uint32_t>(size), true);
  if (bitmap->empty()) return bitmap;
  constexpr Pixel kWhite = 0xffffffffu;
  for (std::int32_t y = 0; y < size; ++y) {
    // Maps rows by integer division: at size 24, rows 22 and 23 both read source row 11. The
    // 64-bit product cannot overflow.
    const std::int32_t source_row =
        std::min<std::int32_t>(static_cast<std::int32_t>(std::int64_t{builtin::kGlyphHeight} * y / size), 11);
    const std::span<Pixel> row = bitmap->row(static_cast<std::uint32_t>(y));
    for (std::int32_t x = 0; x < scaled_width; ++x) {
      const std::int32_t source_column =
          std::min<std::int32_t>(static_cast<std::int32_t>(std::int64_t{x} * width / scaled_width), width - 1);
      if (record.pixel(source_column, source_row)) row[static_cast<std::size_t>(x)] = kWhite;
    }
  }
  return bitmap;
}

}  // namespace corvalen::gfx
