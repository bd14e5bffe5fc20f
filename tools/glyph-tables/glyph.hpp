// One 12-pixel glyph as the generator builds it, and its 28-byte record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace corvalen::tools::glyphs {

inline constexpr int kHeight = 12;

struct Glyph {
  std::uint16_t code_point = 0;
  bool full_width = false;
  std::array<std::uint16_t, kHeight> rows{};  // bit i = column i

  int width() const { return full_width ? 12 : 6; }
  bool operator==(const Glyph&) const = default;
};

// The record layout the engine reads (gfx/builtin/glyph_table.hpp).
std::string record_bytes(const Glyph& glyph);

}  // namespace corvalen::tools::glyphs
