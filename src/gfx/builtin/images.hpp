// The engine's own pictures, stored as PNG files in the program: they stand
// in for a game's missing ExFont and System graphic, and make the start-up
// logo. Each accessor gives the same bytes every time.
#pragma once

#include <cstdint>
#include <span>

namespace corvalen::gfx::builtin {

// The ExFont sheet: 156 x 48, 1-bit greyscale, 52 white icons of 12 x 12 on
// black in 4 rows of 13 ("$A" to "$Z", then "$a" to "$z").
std::span<const std::uint8_t> builtin_exfont_png();

// The System graphic: 160 x 80, 8-bit indexed; palette entry 0 (orange)
// marks every pixel that is see-through when decoded with transparency.
std::span<const std::uint8_t> builtin_system_graphic_png();

// The start-up logo: 320 x 240, 8-bit indexed.
std::span<const std::uint8_t> builtin_logo_png();

}  // namespace corvalen::gfx::builtin
