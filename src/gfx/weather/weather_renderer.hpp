// Weather over the frame: rain, snow, fog or a sandstorm, each in a
// strength. The game screen keeps the kind, the strength and the moving
// particles; each spriteset owns a renderer, copies the kind, strength,
// screen tone and shake offset into it every frame, and calls
// `draw_weather` after the characters and before the pictures.
//
// Particle bitmaps are made on first use and kept. Under a non-neutral
// tone each particle bitmap is drawn from its own toned copy, made when
// first needed and dropped whenever the owner marks the tone changed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/effects/tone.hpp"
#include "gfx/weather/weather_particle.hpp"

namespace corvalen::gfx {

enum class WeatherKind : std::int32_t { None = 0, Rain = 1, Snow = 2, Fog = 3, Sandstorm = 4 };

struct WeatherPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A particle bitmap with its toned copy.
struct WeatherTexture {
  std::shared_ptr<Bitmap> plain;
  std::shared_ptr<Bitmap> toned;
};

class WeatherRenderer {
 public:
  // `layer` will take the screen's size, at least 1 x 1.
  WeatherRenderer(std::uint32_t screen_width, std::uint32_t screen_height);

  // Rain and snow are composed here, then laid over the frame. Made when
  // rain or snow is first drawn (cleared before every use): a screen that
  // never has them never holds a screen-sized layer.
  std::shared_ptr<Bitmap> layer;
  std::uint32_t layer_width;
  std::uint32_t layer_height;
  // 0 none, 1 rain, 2 snow, 3 fog, 4 sandstorm; other values draw nothing.
  std::int32_t kind = 0;
  // 0 weak, 1 medium, 2 strong (fog also takes 3).
  std::int32_t strength = 0;
  Tone tone;
  // Set by the owner whenever `tone` changes.
  bool tone_dirty = false;
  WeatherPoint shake;
  // Subtracted from `shake` when the layer is laid over the frame.
  WeatherPoint origin;

  WeatherTexture rain_drop;
  WeatherTexture snow_flake;
  WeatherTexture fog_texture;
  WeatherTexture sand_fog_texture;
  WeatherTexture sand_palette;

  // The bitmap to draw a particle texture from under the current tone.
  const Bitmap& toned(WeatherTexture& texture);
};

// Draws the current kind of weather into the frame.
void draw_weather(WeatherRenderer& renderer, Bitmap& frame, std::span<const WeatherParticle> particles);

}  // namespace corvalen::gfx
