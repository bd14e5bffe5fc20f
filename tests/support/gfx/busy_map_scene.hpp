// A busy map frame for goldens, benchmarks and renderer tests: a 40 x 30
// map of the coded chipset with water, autotiles and animated tiles in both
// layers at an odd scroll offset, a panorama, 40 character sprites, a
// 160 x 120 picture and a full-screen picture at opacity 128, rain at
// strength 2, a night tone, a message window with four lines of text and
// the frame-rate text. Every random value comes from the seed, so the same
// seed gives the same scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/backdrop/panorama.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/effects/screen_effects.hpp"
#include "gfx/sprite/sprite.hpp"
#include "gfx/tilemap/tilemap.hpp"
#include "gfx/weather/weather_renderer.hpp"
#include "gfx/window/window_skin.hpp"

namespace corvalen::test {

inline constexpr std::int32_t kBusyMapWidth = 40;
inline constexpr std::int32_t kBusyMapHeight = 30;
inline constexpr std::uint32_t kScreenWidth = 320;
inline constexpr std::uint32_t kScreenHeight = 240;

struct BusyMapScene {
  gfx::Tilemap lower{0};
  gfx::Tilemap upper{1};
  // Its frame is the one the scene is drawn into.
  gfx::GraphicsContext context{kScreenWidth, kScreenHeight};
  gfx::Panorama panorama;
  // The first half stand below the upper tiles that cover characters.
  std::vector<gfx::Sprite> characters;
  gfx::Sprite picture;
  gfx::Sprite screen_picture;
  gfx::WeatherRenderer weather{kScreenWidth, kScreenHeight};
  std::vector<gfx::WeatherParticle> rain;
  gfx::ScreenEffects effects;
  // Over the built-in System graphic, its contents holding the text.
  gfx::WindowSkin message;
  std::uint32_t frame_counter = 0;
};

std::unique_ptr<BusyMapScene> build_busy_map_scene(std::uint32_t seed);

// Composes the scene into its context's frame in the map's order:
// panorama, the tiles below the characters, the first characters, the
// tiles above them, the remaining characters, the weather, the pictures
// and the screen effects; then the message window and the context's frame
// composition with the frame-rate text.
void draw_busy_map_scene(BusyMapScene& scene);

}  // namespace corvalen::test
