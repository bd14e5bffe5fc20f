// Blend arithmetic: how one source pixel is composed onto one destination
// pixel. Everything but the separable modes is integer arithmetic on the
// scaled product, so frames come out the same on every machine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "gfx/bitmap/pixel.hpp"

namespace corvalen::gfx {

// The per-pixel composition of a draw; the values are those game data and
// saves use.
enum class BlitMode : std::uint8_t {
  Normal = 0,  // source over, with the fast paths for opaque and two-level sources
  Blend = 1,   // source over, never the whole-row copy
  Copy = 2,    // the source pixel replaces the destination, alpha scaled by the opacity
  Xor = 3,
  Add = 4,
  Multiply = 5,
  Overlay = 6,
  Saturate = 7,  // the source fills only the transparency left in the destination
  Darken = 8,
  Lighten = 9,
  ColorDodge = 10,
  ColorBurn = 11,
  Difference = 12,
  Exclusion = 13,
  SoftLight = 14,
  HardLight = 15,
};

inline constexpr int kBlitModeCount = 16;

// a ⊗ b: a·b / 255 rounded to the nearest integer, for a and b in 0..255.
constexpr std::uint32_t scaled_product(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t t = a * b;
  return (t + ((t + 128) >> 8) + 128) >> 8;
}

// The alpha a source pixel draws with in a row of the given opacity.
constexpr std::uint32_t effective_alpha(Pixel source, std::int32_t row_opacity) {
  if (row_opacity > 254) return alpha(source);
  return scaled_product(alpha(source), static_cast<std::uint32_t>(std::clamp(row_opacity, 0, 255)));
}

// Source over destination (`Normal` and `Blend`) with the source drawn at
// alpha a (its own alpha is ignored). Inline: every sprite and glyph goes
// through it.
constexpr Pixel compose_over(Pixel s, std::uint32_t a, Pixel d) {
  if (a == 0) return d;
  const std::uint32_t b = alpha(d);
  if (a == 255 || b == 0) return with_alpha(s, a);
  if (b == 255) {
    // Over an opaque pixel the weights a and (255 - a) ⊗ 255 = 255 - a sum
    // to 255: the same result, divided by a constant.
    const auto mix = [&](std::uint32_t sc, std::uint32_t dc) { return (a * sc + (255 - a) * dc) / 255; };
    return rgba(mix(red(s), red(d)), mix(green(s), green(d)), mix(blue(s), blue(d)), 255);
  }
  const std::uint32_t w = scaled_product(255 - a, b);
  const std::uint32_t t = a + w;
  const auto mix = [&](std::uint32_t sc, std::uint32_t dc) { return std::min((a * sc + w * dc) / t, 255u); };
  return rgba(mix(red(s), red(d)), mix(green(s), green(d)), mix(blue(s), blue(d)), std::min(t, 255u));
}

// `compose_over` onto an opaque d, without branches so that rows of it
// run at full speed: (a·s + (255 − a)·d) / 255 per channel, alpha 255,
// which also gives d for a = 0 and s for a = 255. Red and blue are worked
// together, each in 16 bits of one word (no product or sum reaches 65536),
// and the division is (x + 1 + (x >> 8)) >> 8, exact for x up to 255·255.
constexpr Pixel compose_over_opaque(Pixel s, std::uint32_t a, Pixel d) {
  constexpr std::uint32_t kFields = 0x00ff00ffu;
  const auto mix = [&](std::uint32_t sc, std::uint32_t dc, std::uint32_t fields) {
    const std::uint32_t x = a * sc + (255 - a) * dc;
    return ((x + (0x00010001u & fields) + ((x >> 8) & fields)) >> 8) & fields;
  };
  const std::uint32_t red_blue = mix(s & kFields, d & kFields, kFields);
  const std::uint32_t middle = mix(green(s), green(d), 0xffu);
  return red_blue | (middle << 8) | 0xff000000u;
}

// Source pixel s drawn at alpha a onto d in any mode.
Pixel compose(BlitMode mode, Pixel s, std::uint32_t a, Pixel d);

// Composes source pixels onto the destination row, pixel by pixel, each
// drawn at its effective alpha for the row's opacity. `source` holds at
// least destination.size() pixels.
void compose_row(BlitMode mode, std::span<Pixel> destination, const Pixel* source, std::int32_t row_opacity);

}  // namespace corvalen::gfx
