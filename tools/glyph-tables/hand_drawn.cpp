/*
 * Loads the hand-drawn glyph files and checks the rules their users depend on, and builds the
 * starting glyphs for one of them from two font tables. Both loaders share load, then apply their
 * own checks. Errors come back as text, and no partial table is returned.
 */
#include "hand_drawn.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "glyph_text.hpp"
#include "lcf/propagate.hpp"
#include "text_files.hpp"

namespace corvalen::tools::glyphs {
namespace {

std::expected<Table, std::string> load(const std::string& path) {
  CORVALEN_ASSIGN_OR_RETURN(const auto text, read_text_file(path));
  auto glyphs = parse_glyph_text(text);
  // The parser reports only line numbers, so the path is added here.
  if (!glyphs) return std::unexpected(fmt::format("{}: {}", path, glyphs.error()));
  return *glyphs;
}

}  // namespace

std::expected<Table, std::string> load_rmg2000(const std::string& path) {
  auto table = load(path);
  if (!table) return table;
  // Sorting puts equal code points side by side, which the duplicate check below needs, and gives
  // the order a Table promises.
  std::sort(table->begin(), table->end(), [](const Glyph& a, const Glyph& b) { return a.code_point < b.code_point; });
  for (std::size_t i = 0; i < table->size(); ++i) {
    const Glyph& glyph = (*table)[i];
    if (glyph.full_width) return std::unexpected(fmt::format("{}: U+{:04X} is full width", path, glyph.code_point));
    if (i > 0 && (*table)[i - 1].code_point == glyph.code_point)
      return std::unexpected(fmt::format("{}: U+{:04X} is drawn twice", path, glyph.code_point));
  }
  return table;
}

std::expected<Glyph, std::string> load_replacement(const std::string& path) {
  CORVALEN_ASSIGN_OR_RETURN(const auto glyphs, load(path));
  // The size test comes first, so front() is never called on an empty list.
  if (glyphs.size() != 1 || glyphs.front().code_point != 0xFFFD || !glyphs.front().full_width)
    return std::unexpected(fmt::format("{}: must hold one full-width U+FFFD glyph", path));
  return glyphs.front();
}

Table seed_rmg2000(const Table& gothic, const Table& ttyp0) {
  // The ranges ascend without overlapping, which leaves the seed sorted and free of duplicates.
  constexpr std::array<std::pair<char32_t, char32_t>, 5> kRanges = {{
      {0x20, 0x7E}, {0xA0, 0xFF}, {0x100, 0x17F}, {0x400, 0x45F}, {0x2010, 0x2026},
  }};
  Table seed;
  for (const auto& [first, last] : kRanges) {
    for (char32_t c = first; c <= last; ++c) {
      const Glyph* glyph = find_glyph(gothic, c);
      // A full-width Gothic glyph is treated like a missing one; if ttyp0 has no half-width glyph
      // either, the code point is left out.
      if (glyph == nullptr || glyph->full_width) glyph = find_glyph(ttyp0, c);
      if (glyph != nullptr && !glyph->full_width) seed.push_back(*glyph);
    }
  }
  return seed;
}

}  // namespace corvalen::tools::glyphs
