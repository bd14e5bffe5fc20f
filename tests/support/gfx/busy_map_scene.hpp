// A busy map frame for goldens, benchmarks and renderer tests: a 40 x 30
// map of the coded chipset with water, autotiles and animated tiles in both
// layers at an odd scroll offset, a panorama, 40 character sprites, a
// 160 x 120 picture and a full-screen picture at opacity 128, rain at
// strength 2 and a night tone. Every random value comes from the seed, so
// the same seed gives the same scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/screen_effects.hpp"
#include "gfx/sprite/sprite.hpp"
#include "gfx/tilemap/tilemap.hpp"
#include "gfx/weather/weather_renderer.hpp"

namespace corvalen::test {

inline constexpr std::int32_t kBusyMapWidth = 40;
inline constexpr std::int32_t kBusyMapHeight = 30;
inline constexpr std::uint32_t kScreenWidth = 320;
inline constexpr std::uint32_t kScreenHeight = 240;

struct BusyMapScene {
  gfx::Tilemap lower{0};
  gfx::Tilemap upper{1};
  std::shared_ptr<gfx::Bitmap> panorama;
  std::int32_t panorama_x = 0;
  std::int32_t panorama_y = 0;
  // The first half stand below the upper tiles that cover characters.
  std::vector<gfx::Sprite> characters;
  gfx::Sprite picture;
  gfx::Sprite screen_picture;
  gfx::WeatherRenderer weather{kScreenWidth, kScreenHeight};
  std::vector<gfx::WeatherParticle> rain;
  gfx::ScreenEffects effects;
  std::uint32_t frame_counter = 0;
};

std::unique_ptr<BusyMapScene> build_busy_map_scene(std::uint32_t seed);

// Draws the scene in the map's order: panorama, the tiles below the
// characters, the first characters, the tiles above them, the remaining
// characters, the weather, the pictures and the screen effects.
void draw_busy_map_scene(BusyMapScene& scene, gfx::Bitmap& frame);

}  // namespace corvalen::test
