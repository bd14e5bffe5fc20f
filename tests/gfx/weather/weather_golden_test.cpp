/*
 * Draws ten weather panels into one sheet of cells and compares it with a stored golden image. A
 * panel table feeds closures, each of which sets up its own renderer and draws seeded particles
 * into its cell. The picture stays the same only while the seeds, the panel order and the order of
 * the random draws do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/weather/weather_renderer.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kCell = 128;

// Particles spread over a 128 x 128 screen from a fixed seed; the first two
// hold the frame counters that fog reads.
std::vector<WeatherParticle> particles(std::int32_t max_life, std::uint32_t seed) {
  // The standard fixes the output of mt19937 for a given seed, while distributions may differ
  // between libraries, so plain remainders keep the golden the same everywhere.
  std::mt19937 random(seed);
  std::vector<WeatherParticle> list(255);
  for (auto& p : list) {
    p.x = static_cast<std::int32_t>(random() % kCell);
    p.y = static_cast<std::int32_t>(random() % kCell);
    p.life = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(max_life + 1));
    p.age = static_cast<std::int32_t>(random() % 256);
  }
  list[0].x = 700;
  list[1].x = 90;
  return list;
}

// Each kind at two strengths, rain under a dusk tone and snow shaken.
std::shared_ptr<Bitmap> weather_kinds() {
  struct Panel {
    std::int32_t kind;
    std::int32_t strength;
    Tone tone;
    std::int32_t shake;
  };
  const Panel panels[] = {
      {1, 0, kNeutralTone, 0},         {1, 2, kNeutralTone, 0}, {2, 1, kNeutralTone, 0}, {2, 2, kNeutralTone, 9},
      {3, 0, kNeutralTone, 0},         {3, 3, kNeutralTone, 0}, {4, 0, kNeutralTone, 0}, {4, 2, kNeutralTone, 0},
      {1, 2, {200, 110, 60, 100}, 0}, {4, 2, {60, 90, 200, 40}, 0},
  };
  using Draw = std::function<void(Bitmap&)>;
  std::vector<Draw> draws;
  for (const Panel& panel : panels) {
    draws.push_back([panel](Bitmap& c) {
      WeatherRenderer weather(kCell, kCell);
      weather.kind = panel.kind;
      weather.strength = panel.strength;
      weather.tone = panel.tone;
      weather.shake = {panel.shake, 0};
      // The seed depends on kind and strength alone: both rain panels of strength 2 use 12, so
      // they differ only by tone.
      draw_weather(weather, c, particles(panel.kind == 2 ? 30 : 12, static_cast<std::uint32_t>(panel.kind * 10 + panel.strength)));
    });
  }
  return test::cell_sheet(draws, kCell, 5);
}

TEST(WeatherGoldenTest, WeatherKinds) {
  const auto picture = weather_kinds();
  EXPECT_TRUE(test::matches_golden_image("gfx", "WeatherKinds", picture->width(), picture->height(), picture->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
