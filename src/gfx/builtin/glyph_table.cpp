/*
 * Reads glyph records in place from the generated byte strings. A selector picks a table, find()
 * bisects its records by code point, and the result is a view that decodes fields on request.
 */
#include "gfx/builtin/glyph_table.hpp"

#include "gfx/builtin/glyph_tables.hpp"

namespace corvalen::gfx::builtin {
namespace {

std::uint16_t read_u16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

const unsigned char* as_bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::uint16_t GlyphRecord::code_point() const { return read_u16(bytes_); }

// Row 0 starts at byte 4 and row 11 at byte 26; y is not checked.
std::uint16_t GlyphRecord::row(int y) const { return read_u16(bytes_ + 4 + 2 * y); }

// The caller keeps i below size().
GlyphRecord GlyphTable::operator[](std::size_t i) const {
  return GlyphRecord(as_bytes(records_) + i * kGlyphRecordSize);
}

std::optional<GlyphRecord> GlyphTable::find(char32_t code_point) const {
  if (code_point > 0xFFFF) return std::nullopt;
  std::size_t low = 0;
  std::size_t high = size();
  // The match, if there is one, lies in low..high - 1; an empty table skips the loop.
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const GlyphRecord record = (*this)[mid];
    if (record.code_point() == code_point) return record;
    if (record.code_point() < code_point) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return std::nullopt;
}

GlyphTable glyph_table(std::uint8_t selector) {
  if (selector >= kGlyphTableCount) return GlyphTable({});
  return GlyphTable(generated_glyph_tables[selector].records);
}

GlyphRecord replacement_glyph() { return GlyphRecord(as_bytes(generated_replacement_record)); }

const std::array<std::string_view, kGlyphTableCount>& glyph_table_names() {
  // The order is tied to the selectors: kTtyp0Selector is 3, the index of "ttyp0" here.
  static constexpr std::array<std::string_view, kGlyphTableCount> names = {
      "Shinonome Gothic", "Shinonome Mincho", "RMG2000-compatible", "ttyp0", "Baekmuk", "WenQuanYi",
  };
  return names;
}

}  // namespace corvalen::gfx::builtin
