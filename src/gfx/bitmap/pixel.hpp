// The pixel word of every bitmap: red in bits 0..7, green in 8..15, blue in
// 16..23 and alpha in 24..31, not premultiplied. Alpha 0 is fully
// transparent, 255 fully opaque.
#pragma once

#include <cstdint>

namespace corvalen::gfx {

using Pixel = std::uint32_t;

constexpr std::uint32_t red(Pixel p) { return p & 0xffu; }
constexpr std::uint32_t green(Pixel p) { return (p >> 8) & 0xffu; }
constexpr std::uint32_t blue(Pixel p) { return (p >> 16) & 0xffu; }
constexpr std::uint32_t alpha(Pixel p) { return p >> 24; }

// Channels must already lie in 0..255.
constexpr Pixel rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

// The same colour with another alpha (0..255).
constexpr Pixel with_alpha(Pixel p, std::uint32_t a) { return (p & 0x00ffffffu) | (a << 24); }

}  // namespace corvalen::gfx
