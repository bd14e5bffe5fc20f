#include "gfx/effects/hue_shift.hpp"

#include <algorithm>

#include "gfx/transform/mapped_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kHueSteps = 1536;

struct Hsl {
  std::int32_t hue = 0;         // 0..1535
  std::int32_t saturation = 0;  // 0..255
  std::int32_t lightness = 0;   // 0..510, even
};

// The hue of a colour that is not grey; ties between channels resolve in
// a fixed order. Divisions truncate towards zero.
std::int32_t hue_of(std::int32_t r, std::int32_t g, std::int32_t b) {
  if (g < r) {
    if (b >= r) return 1024 + (r - g) * 256 / (b - g);  // blue maximal, green minimal
    if (g >= b) return (g - b) * 256 / (r - b);         // red maximal, blue minimal
    return 1536 + (g - b) * 256 / (r - g);              // red maximal, green minimal
  }
  if (r >= b) return 512 + (b - r) * 256 / (g - b);  // green maximal, blue minimal
  if (b < g) return 512 + (b - r) * 256 / (g - r);   // green maximal, red minimal
  return 1024 + (r - g) * 256 / (b - r);             // blue maximal, red minimal
}

Hsl to_hsl(std::int32_t r, std::int32_t g, std::int32_t b) {
  const std::int32_t high = std::max({r, g, b});
  const std::int32_t low = std::min({r, g, b});
  const std::int32_t sum = high + low;
  const std::int32_t lightness = sum & ~1;
  if (high == low) return {0, 0, lightness};
  const std::int32_t divisor = sum < 256 ? sum : 511 - sum;
  return {hue_of(r, g, b), std::min((high - low) * 256 / divisor, 255), lightness};
}

Pixel from_hsl(const Hsl& hsl, std::uint32_t alpha_value) {
  const std::int32_t l = hsl.lightness;
  const std::int32_t sector = hsl.hue >> 8;
  const std::int32_t u = hsl.hue & 255;
  const std::int32_t c = hsl.saturation * (l < 256 ? l : 511 - l) / 256;
  const std::int32_t m = (l - c) / 2;
  const std::int32_t top = m + c;
  const std::int32_t rising = m + c * u / 256;
  const std::int32_t falling = m + c * (255 - u) / 256;
  const auto channel = [](std::int32_t v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  const auto make = [&](std::int32_t r, std::int32_t g, std::int32_t b) {
    return rgba(channel(r), channel(g), channel(b), alpha_value);
  };
  switch (sector) {
    case 0: return make(top, rising, m);
    case 1: return make(falling, top, m);
    case 2: return make(m, top, rising);
    case 3: return make(m, falling, top);
    case 4: return make(rising, m, top);
    default: return make(top, m, falling);
  }
}

}  // namespace

std::int32_t hue_steps(double degrees) {
  const std::int32_t steps = lcf::saturating_cast<std::int32_t>(degrees / 60 * 256);
  if (steps < 0) {
    const std::int32_t rest = steps % kHueSteps;
    return rest == 0 ? 0 : rest + kHueSteps;
  }
  // 1536 itself stays and turns by a whole circle.
  return steps > kHueSteps ? steps % kHueSteps : steps;
}

Pixel shift_hue(Pixel pixel, std::int32_t steps) {
  Hsl hsl = to_hsl(static_cast<std::int32_t>(red(pixel)), static_cast<std::int32_t>(green(pixel)),
                   static_cast<std::int32_t>(blue(pixel)));
  hsl.hue += steps;
  if (hsl.hue >= kHueSteps) hsl.hue -= kHueSteps;
  return from_hsl(hsl, alpha(pixel));
}

void blit_hue_shifted(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source,
                      PixelRect source_rect, double degrees) {
  const std::int32_t steps = hue_steps(degrees);
  // At full opacity the effective alpha is the pixel's own: opaque pixels
  // replace the destination, as do all pixels over transparent ones.
  detail::blit_recoloured(destination, x, y, source, source_rect, kFullOpacity,
                          [&](Pixel p) { return shift_hue(p, steps); });
}

}  // namespace corvalen::gfx
