/*
 * Makes each weather bitmap afresh on every call and hands it to the caller, who keeps it. Nothing
 * here depends on outside state, so repeated calls give the same pixels.
 */
#include "gfx/weather/weather_textures.hpp"

#include <array>
#include <cstdint>

namespace corvalen::gfx {

std::shared_ptr<Bitmap> make_rain_drop() {
  auto drop = Bitmap::create(6, 24, true);
  // Rows 0 to 3 land in column 5 and rows 20 to 23 in column 0, which just fills the width of 6.
  for (std::int32_t r = 0; r < 24; ++r) drop->set_pixel(5 - r / 4, r, 0xffffffffu);
  drop->analyze(kAnalyzeAlpha);
  return drop;
}

std::shared_ptr<Bitmap> make_snow_flake() {
  auto flake = Bitmap::create_filled(2, 2, 0xffffffffu);
  flake->analyze(kAnalyzeAlpha);
  return flake;
}

std::pair<std::shared_ptr<Bitmap>, std::shared_ptr<Bitmap>> make_fog_textures() {
  constexpr std::array<Pixel, 3> kFog = {rgba(230, 230, 230, 255), rgba(240, 240, 240, 255), rgba(255, 255, 255, 255)};
  constexpr std::array<Pixel, 3> kSand = {rgba(220, 220, 160, 255), rgba(230, 230, 170, 255),
                                          rgba(240, 240, 180, 255)};
  auto fog = Bitmap::create(16, 16, false);
  auto sand = Bitmap::create(16, 16, false);
  std::uint32_t c = 0x12345678u;
  for (std::size_t i = 0; i < 256; ++i) {
    c = c * 1664525u + 1013904223u;
    // The product wraps modulo 2^32. The upper half is used because the low bits of such a
    // generator repeat after short cycles. One k serves both textures, so they share a pattern and
    // differ only in colour.
    const std::size_t k = (c >> 16) % 3;
    fog->pixels()[i] = kFog[k];
    sand->pixels()[i] = kSand[k];
  }
  return {fog, sand};
}

std::shared_ptr<Bitmap> make_sand_palette() {
  constexpr std::array<Pixel, 4> kColours = {rgba(255, 255, 32, 255), rgba(255, 180, 32, 255), rgba(255, 32, 32, 255),
                                             rgba(255, 255, 240, 255)};
  auto palette = Bitmap::create(1, 8, false);
  for (std::int32_t i = 0; i < 8; ++i) palette->set_pixel(0, i, kColours[static_cast<std::size_t>(i / 2)]);
  return palette;
}

}  // namespace corvalen::gfx
