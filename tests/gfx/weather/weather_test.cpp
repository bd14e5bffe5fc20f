/*
 * Feeds hand-made particles to draw_weather and reads back exact pixels. Rain and snow are checked
 * mostly on the renderer's layer, which holds the drops before they reach the frame, while fog and
 * sand are checked on the frame itself. Several tests draw more than once with one renderer,
 * because its layer, toned copies and dirty flag outlive a draw. Expected values are worked out by
 * hand or recomputed next to the check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/weather/weather_renderer.hpp"
#include "gfx/weather/weather_textures.hpp"

namespace corvalen::gfx {
namespace {

constexpr Pixel kBlack = 0xff000000u;

// Particles in a row 8 pixels apart, all with the same life and age.
std::vector<WeatherParticle> row_of(std::size_t count, std::int32_t life, std::int32_t age = 0) {
  std::vector<WeatherParticle> particles(count);
  for (std::size_t i = 0; i < count; ++i) {
    particles[i] = {static_cast<std::int32_t>(8 * i), 4, life, age};
  }
  return particles;
}

std::size_t visible_pixels(const Bitmap& bitmap) {
  return static_cast<std::size_t>(std::ranges::count_if(bitmap.pixels(), [](Pixel p) { return alpha(p) != 0; }));
}

TEST(WeatherTest, RainDrawsAtMostItsCountAndFadesWithLife) {
  WeatherRenderer weather(1000, 40);
  weather.kind = 1;
  auto frame = Bitmap::create(1000, 40, false);
  draw_weather(weather, *frame, row_of(100, 12));
  // A drop is 24 rows of one pixel within 6 columns, so drops 8 apart do not overlap, and the 100
  // particles come down to 20 drops of 24 pixels.
  EXPECT_EQ(visible_pixels(*weather.layer), 20u * 24);
  EXPECT_EQ(weather.layer->pixel(5, 4), rgba(255, 255, 255, 60));  // life 12 x (5 + 0)

  std::vector<WeatherParticle> two = {{0, 0, 13, 0}, {20, 0, 2, 0}};
  draw_weather(weather, *frame, two);
  EXPECT_EQ(visible_pixels(*weather.layer), 24u);  // the layer starts clear; life 13 is skipped
  EXPECT_EQ(alpha(weather.layer->pixel(25, 0)), 10u);
}

TEST(WeatherTest, SnowOpacityIsCappedAt255) {
  WeatherRenderer weather(64, 64);
  weather.kind = 2;
  weather.strength = 2;
  auto frame = Bitmap::create(64, 64, false);
  const std::vector<WeatherParticle> flake = {{10, 10, 30, 0}};
  draw_weather(weather, *frame, flake);
  EXPECT_EQ(weather.layer->pixel(11, 11), 0xffffffffu);
  EXPECT_EQ(frame->pixel(11, 11), 0xffffffffu);
  EXPECT_EQ(frame->pixel(12, 11), kBlack);
}

TEST(WeatherTest, DropsWrapAtTheEdgesAndTheLayerFollowsTheShake) {
  WeatherRenderer weather(40, 30);
  weather.kind = 1;
  weather.strength = 2;
  auto frame = Bitmap::create(40, 30, false);
  const std::vector<WeatherParticle> drop = {{37, 20, 1, 0}};
  draw_weather(weather, *frame, drop);
  // Row 0 has its pixel in column 5: x = 42 wraps to 2; row 23 is column 0
  // at x = 37 and wraps to y = 13.
  EXPECT_NE(alpha(weather.layer->pixel(2, 20)), 0u);
  EXPECT_NE(alpha(weather.layer->pixel(37, 13)), 0u);
  // The 24 rows start at 20 and wrap in a height of 30 to rows 0 to 13, so no two share a row and
  // the count stays whole.
  EXPECT_EQ(visible_pixels(*weather.layer), 24u);

  weather.shake = {5, 0};
  weather.origin = {2, 0};
  auto shaken = Bitmap::create(40, 30, false);
  draw_weather(weather, *shaken, drop);
  // Column 2 goes to 2 - 3 = -1, which is 39 in a width of 40.
  EXPECT_EQ(shaken->pixel(39, 20), frame->pixel(2, 20));  // moved 3 left, wrapping
}

TEST(WeatherTest, FogLayersFollowTheirOpacitiesAndOffsets) {
  const auto fog = make_fog_textures().first;
  // The remainder of a negative number is negative or zero in C++, so 16 is added before the
  // second one: y = -4 gives 12.
  const auto texel = [&](std::int64_t x, std::int64_t y) { return fog->pixel(((x % 16) + 16) % 16, ((y % 16) + 16) % 16); };
  WeatherRenderer weather(32, 32);
  weather.kind = 3;
  weather.strength = 3;
  auto frame = Bitmap::create(32, 32, false);
  // An empty list gives no counters to move the fog. The frame then shows plain texels 4 rows
  // down, with no trace of a lower layer at this strength.
  draw_weather(weather, *frame, {});
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) ASSERT_EQ(frame->pixel(x, y), texel(x, y - 4));
  }

  // Strength 0: 32 then 64; particle 0 at 1024 (w = 6 by sin(π/4) · 8),
  // particle 1 at 40 (q = 5).
  weather.strength = 0;
  auto weak = Bitmap::create(32, 32, false);
  const std::vector<WeatherParticle> counters = {{1024, 0, 0, 0}, {40, 0, 0, 0}};
  draw_weather(weather, *weak, counters);
  for (std::int32_t y = 0; y < 32; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      // The 32 layer goes over black first and the 64 layer over that result. The second row
      // offset is 4 + 6 = 10, the 4 being the offset seen above without counters.
      const Pixel first = compose_over(texel(x - 0, y), 32, kBlack);  // (1024 / 4) rem 16 = 0
      ASSERT_EQ(weak->pixel(x, y), compose_over(texel(x + 5, y - 10), 64, first)) << x << ", " << y;
    }
  }
}

TEST(WeatherTest, FogTexturesFollowTheirGenerator) {
  const auto [fog, sand] = make_fog_textures();
  std::uint32_t c = 0x12345678u;
  for (std::uint32_t i = 0; i < 256; ++i) {
    // The state steps before it is used and wraps at 32 bits. One k serves both textures: k = 1
    // gives fog 240 and sand 230, 230, 170.
    c = c * 1664525u + 1013904223u;
    const std::uint32_t k = (c >> 16) % 3;
    const std::uint32_t f = k == 0 ? 230 : k == 1 ? 240 : 255;
    ASSERT_EQ(fog->pixel(i % 16, i / 16), rgba(f, f, f, 255)) << i;
    ASSERT_EQ(sand->pixel(i % 16, i / 16), rgba(220 + 10 * k, 220 + 10 * k, 160 + 10 * k, 255)) << i;
  }
}

TEST(WeatherTest, SandParticlesCycleThroughThePalettePairs) {
  WeatherRenderer weather(80, 16);
  weather.kind = 4;
  auto frame = Bitmap::create(80, 16, false);
  // Nine particles go one past two rounds of the four colours, so the ninth is yellow again. A
  // life of 0 does not hide sand.
  draw_weather(weather, *frame, row_of(9, 0, 255));
  const Pixel yellow = rgba(255, 255, 32, 255);
  const Pixel orange = rgba(255, 180, 32, 255);
  const Pixel red_ = rgba(255, 32, 32, 255);
  const Pixel pale = rgba(255, 255, 240, 255);
  const Pixel expected[] = {yellow, orange, red_, pale, yellow, orange, red_, pale, yellow};
  for (std::int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(frame->pixel(8 * i, 4), expected[i]) << i;
    EXPECT_EQ(frame->pixel(8 * i, 5), expected[i]) << i;
  }
}

TEST(WeatherTest, EachParticleBitmapHasItsOwnTonedCopy) {
  WeatherRenderer weather(64, 64);
  weather.strength = 2;
  weather.tone = {200, 100, 60, 128};
  auto frame = Bitmap::create(64, 64, false);
  weather.kind = 1;
  // Rain goes first, so that its toned copy exists when snow asks for one; handing that copy to
  // snow would draw the wrong shape, not the 4 pixels counted below.
  draw_weather(weather, *frame, row_of(1, 1));
  weather.kind = 2;
  const std::vector<WeatherParticle> flake = {{10, 10, 30, 0}};
  draw_weather(weather, *frame, flake);
  const Pixel toned_white = ToneTable::build(weather.tone).apply(0xffffffffu);
  EXPECT_EQ(weather.layer->pixel(10, 10), toned_white);
  EXPECT_EQ(weather.layer->pixel(11, 11), toned_white);
  EXPECT_EQ(visible_pixels(*weather.layer), 4u);

  // A new tone, marked, remakes the copies.
  weather.tone = {60, 60, 200, 128};
  weather.tone_dirty = true;
  draw_weather(weather, *frame, flake);
  EXPECT_EQ(weather.layer->pixel(10, 10), ToneTable::build(weather.tone).apply(0xffffffffu));
  EXPECT_FALSE(weather.tone_dirty);
}

TEST(WeatherTest, OtherKindsDrawNothing) {
  for (const std::int32_t kind : {0, 5, -1}) {
    WeatherRenderer weather(16, 16);
    weather.kind = kind;
    auto frame = Bitmap::create(16, 16, false);
    // Life 1 would show as rain and age 255 as sand, so an empty frame is due to the kind alone.
    draw_weather(weather, *frame, row_of(4, 1, 255));
    for (const Pixel p : frame->pixels()) ASSERT_EQ(p, kBlack);
  }
  // A renderer of no size still draws rain on a 1 x 1 layer.
  WeatherRenderer empty(0, 0);
  empty.kind = 1;
  auto frame = Bitmap::create(1, 1, false);
  draw_weather(empty, *frame, row_of(1, 1));
  ASSERT_TRUE(empty.layer);
  EXPECT_EQ(empty.layer->width(), 1u);
}

TEST(WeatherTest, TheLayerIsMadeOnlyForRainOrSnow) {
  WeatherRenderer weather(32, 16);
  auto frame = Bitmap::create(32, 16, false);
  // These kinds come first, since a layer once made stays with the renderer and would spoil the
  // check after the loop.
  for (const std::int32_t kind : {0, 3, 4}) {
    weather.kind = kind;
    draw_weather(weather, *frame, row_of(4, 1, 255));
  }
  EXPECT_FALSE(weather.layer);
  weather.kind = 2;
  draw_weather(weather, *frame, row_of(1, 1));
  ASSERT_TRUE(weather.layer);
  EXPECT_EQ(weather.layer->width(), 32u);
  EXPECT_EQ(weather.layer->height(), 16u);
}

}  // namespace
}  // namespace corvalen::gfx
