// The built-in bitmap fonts: six tables of 12-pixel glyphs in read-only data,
// searched in place. A table is a run of 28-byte records, sorted by code point
// without duplicates:
//   bytes 0..1   code point (u16, little-endian)
//   byte  2      full-width flag: 0 = 6 pixels wide, otherwise 12
//   byte  3      0
//   bytes 4..27  12 rows, top first, each a little-endian u16 whose bit i is
//                the pixel in column i (bit 0 the leftmost)
// Records are read byte by byte, so the data needs no alignment and reads the
// same on every host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalen::gfx::builtin {

inline constexpr std::size_t kGlyphRecordSize = 28;
inline constexpr int kGlyphHeight = 12;
inline constexpr std::size_t kGlyphTableCount = 6;

// One record, viewed where it lies.
class GlyphRecord {
 public:
  explicit GlyphRecord(const unsigned char* bytes) : bytes_(bytes) {}

  std::uint16_t code_point() const;
  bool full_width() const { return bytes_[2] != 0; }
  int width() const { return full_width() ? 12 : 6; }
  // The raw byte after the width flag (0 in every well-formed record).
  unsigned char reserved() const { return bytes_[3]; }
  // Row y (0..11), bit i = column i.
  std::uint16_t row(int y) const;
  bool pixel(int x, int y) const { return ((row(y) >> x) & 1U) != 0; }

 private:
  const unsigned char* bytes_;
};

// A sorted run of records.
class GlyphTable {
 public:
  // Takes whole records of the bytes; a trailing partial record is ignored.
  explicit GlyphTable(std::string_view records) : records_(records) {}

  std::size_t size() const { return records_.size() / kGlyphRecordSize; }
  GlyphRecord operator[](std::size_t i) const;
  // Bisection on the code point; nothing above U+FFFF is in any table.
  std::optional<GlyphRecord> find(char32_t code_point) const;
  std::string_view bytes() const { return records_; }

 private:
  std::string_view records_;
};

// The selector of ttyp0, which the engine's own overlays (frame rate,
// notifications) draw in.
inline constexpr std::uint8_t kTtyp0Selector = 3;

// The table of a selector (0..5); any other selector gives an empty table.
GlyphTable glyph_table(std::uint8_t selector);

// The full-width U+FFFD record given when no table holds a code point.
GlyphRecord replacement_glyph();

// The tables' names in selector order; hosts rebuild fonts by them.
const std::array<std::string_view, kGlyphTableCount>& glyph_table_names();

}  // namespace corvalen::gfx::builtin
