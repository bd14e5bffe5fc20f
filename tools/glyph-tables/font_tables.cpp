/*
 * Reads bitmap fonts, maps each glyph's position to a code point and gathers the glyphs in an
 * ordered map, from which a Table is copied. The builder functions choose the font files, a
 * Mapping for each and, where only some glyphs are wanted, a Filter; TableBuilder does the rest.
 * The Mincho builder needs the finished Gothic table, because it compares against it. A font that
 * fails to read ends its builder with the error, and the partly filled map is dropped.
 */
#include "font_tables.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "code_maps.hpp"
#include "lcf/propagate.hpp"
#include "pcf_font.hpp"

namespace corvalen::tools::glyphs {
namespace {

constexpr const char* kMiscFonts = "/usr/share/fonts/X11/misc/";
constexpr const char* kFonts75dpi = "/usr/share/fonts/X11/75dpi/";

using Mapping = std::function<std::optional<char32_t>(std::uint32_t)>;
using Filter = std::function<bool(const Glyph&)>;

// For fonts already encoded by Unicode code point; the range check is left to add_font.
std::optional<char32_t> unicode(std::uint32_t position) { return static_cast<char32_t>(position); }

bool any_glyph(const Glyph&) { return true; }

// Code points in order; the first source of a code point keeps it.
class TableBuilder {
 public:
  std::expected<void, std::string> add_font(const std::string& path, const Mapping& mapping, const Filter& keep = any_glyph) {
    CORVALEN_ASSIGN_OR_RETURN(const auto font, read_pcf_font(path));
    std::vector<std::uint32_t> unmapped;
    int added = 0;
    for (const FontGlyph& source : font) {
      const auto code_point = mapping(source.position);
      // Glyph stores 16 bits, so a code point above U+FFFF is reported with the unmapped positions
      // instead of being cut short.
      if (!code_point || *code_point > 0xFFFF) {
        unmapped.push_back(source.position);
        continue;
      }
      const Glyph glyph{.code_point = static_cast<std::uint16_t>(*code_point), .full_width = source.full_width, .rows = source.rows};
      // The filter runs first, so a rejected glyph does not claim its code point. emplace leaves
      // an existing entry alone, and only real insertions are counted.
      if (keep(glyph) && glyphs_.emplace(glyph.code_point, glyph).second) ++added;
    }
    fmt::print("{}: {} glyphs, {} taken\n", path, font.size(), added);
    if (!unmapped.empty()) {
      fmt::print("  {} positions without a code point:", unmapped.size());
      for (std::uint32_t position : unmapped) fmt::print(" {:04X}", position);
      fmt::print("\n");
    }
    return {};
  }

  void add(const Glyph& glyph) { glyphs_.emplace(glyph.code_point, glyph); }

  Table table() const {
    Table out;
    // Walking the map yields ascending, unique code points, the order find_glyph's binary search
    // relies on.
    for (const auto& [code_point, glyph] : glyphs_) out.push_back(glyph);
    return out;
  }

 private:
  std::map<std::uint16_t, Glyph> glyphs_;
};

std::string misc(const char* name) { return std::string(kMiscFonts) + name + ".pcf.gz"; }

bool is_kana_or_kanji(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF); }

}  // namespace

std::expected<Table, std::string> shinonome_gothic() {
  TableBuilder builder;
  // The order of the fonts decides which glyph wins: a code point found in shnmk12 is not replaced
  // by the two later fonts.
  for (const auto& [font, mapping] : {std::pair<const char*, Mapping>{"shnmk12", jis_x0208_to_unicode},
                                      {"shnm6x12a", unicode},
                                      {"shnm6x12r", jis_x0201_to_unicode}}) {
    CORVALEN_RETURN_IF_ERROR(builder.add_font(misc(font), mapping));
  }
  return builder.table();
}

std::expected<Table, std::string> shinonome_mincho(const Table& gothic) {
  TableBuilder builder;
  const auto differs = [&gothic](const Glyph& glyph) {
    if (!is_kana_or_kanji(glyph.code_point)) return false;
    const Glyph* same = find_glyph(gothic, glyph.code_point);
    // The comparison covers width as well as rows, and a glyph the Gothic lacks counts as
    // different.
    return same == nullptr || *same != glyph;
  };
  CORVALEN_RETURN_IF_ERROR(builder.add_font(misc("shnmk12min"), jis_x0208_to_unicode, differs));
  return builder.table();
}

std::expected<Table, std::string> ttyp0() {
  TableBuilder builder;
  CORVALEN_RETURN_IF_ERROR(builder.add_font(misc("6x12"), unicode));
  return builder.table();
}

std::expected<Table, std::string> baekmuk() {
  TableBuilder builder;
  CORVALEN_RETURN_IF_ERROR(builder.add_font(std::string(kFonts75dpi) + "gulim12.pcf.gz", ks_c_5601_to_unicode));
  return builder.table();
}

std::expected<Table, std::string> wenquanyi() {
  TableBuilder builder;
  const auto ideograph = [](const Glyph& glyph) { return glyph.code_point >= 0x4E00 && glyph.code_point <= 0x9FFF; };
  CORVALEN_RETURN_IF_ERROR(builder.add_font(misc("f12"), unicode, ideograph));
  // The filter above lets no space through, so this blank one, with its rows left at zero, cannot
  // meet an earlier entry.
  builder.add(Glyph{.code_point = 0x20, .full_width = false});
  return builder.table();
}

// Needs a table sorted by code point. The result points into the table, so it is valid only while
// the table lives and is not changed.
const Glyph* find_glyph(const Table& table, char32_t code_point) {
  const auto it = std::lower_bound(table.begin(), table.end(), code_point,
                                   [](const Glyph& glyph, char32_t c) { return glyph.code_point < c; });
  return it != table.end() && it->code_point == code_point ? &*it : nullptr;
}

}  // namespace corvalen::tools::glyphs
