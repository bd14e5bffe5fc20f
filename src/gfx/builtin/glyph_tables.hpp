// The generated glyph data behind glyph_table(), with the record count and
// digest that the generator recorded for each table, so that a table cut
// short, edited by hand or regenerated from other fonts is caught.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/builtin/glyph_table.hpp"

namespace corvalen::gfx::builtin {

struct GeneratedGlyphTable {
  std::string_view records;
  std::size_t record_count;
  std::uint64_t digest;  // glyph_digest of `records`
};

extern const std::array<GeneratedGlyphTable, kGlyphTableCount> generated_glyph_tables;
extern const std::string_view generated_replacement_record;

// FNV-1a (64 bits) over the bytes.
constexpr std::uint64_t glyph_digest(std::string_view bytes) {
  std::uint64_t digest = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    digest ^= static_cast<unsigned char>(c);
    digest *= 0x100000001b3ULL;
  }
  return digest;
}

}  // namespace corvalen::gfx::builtin
