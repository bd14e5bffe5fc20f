#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/tilemap/tilemap.hpp"
#include "support/base/golden.hpp"
#include "support/gfx/coded_chipset.hpp"

namespace corvalen::gfx {
namespace {

// An 8 x 6 map of the coded chipset: a lake of shallow and deep water with
// its edges, a path of autotiles, animated tiles, lower tiles, and upper
// tiles with gaps, some of them above the characters.
constexpr std::int16_t kLower[] = {
    5000, 5001, 4020, 4021, 4022, 5002, 5003, 5004,  //
    5005, 1,    2,    3,    4,    4046, 4301, 5006,  //
    5007, 50,   2000, 2046, 600,  4000, 4049, 5008,  //
    5009, 1033, 1100, 2445, 2799, 3000, 3050, 3100,  //
    5010, 16,   20,   24,   28,   4560, 4599, 5011,  //
    5012, 34,   38,   42,   46,   5013, 5014, 5143,  //
};
constexpr std::int16_t kUpper[] = {
    0, 0,     0,     0, 0,     0,     10000, 10001,  //
    0, 0,     0,     0, 0,     0,     10006, 10007,  //
    0, 10048, 0,     0, 0,     0,     0,     0,      //
    0, 0,     0,     0, 10090, 0,     0,     0,      //
    0, 0,     10143, 0, 0,     10020, 0,     0,      //
    0, 0,     0,     0, 0,     0,     0,     10012,  //
};

struct Layers {
  Tilemap lower{0};
  Tilemap upper{1};

  Layers() {
    const auto chipset = test::coded_chipset(test::UpperTiles::TwoLevel);
    for (Tilemap* map : {&lower, &upper}) {
      map->set_chipset(chipset);
      map->width = 8;
      map->height = 6;
      map->anim_speed = 24;
    }
    upper.passability.assign(144, 0);
    upper.passability[6] = 0x10;
    upper.passability[7] = 0x10;
    lower.set_map_data({std::begin(kLower), std::end(kLower)});
    upper.set_map_data({std::begin(kUpper), std::end(kUpper)});
  }

  void draw(Bitmap& frame, std::uint32_t counter) {
    lower.draw_layer(frame, kLowerBelow, counter);
    upper.draw_layer(frame, kUpperBelow, counter);
    lower.draw_layer(frame, kLowerAbove, counter);
    upper.draw_layer(frame, kUpperAbove, counter);
  }
};

// The map in four 128 x 128 cells: as it is, a later frame looping at an
// odd scroll, under a night tone, and centred with only the upper tiles
// that cover the characters.
std::shared_ptr<Bitmap> tilemap_layers() {
  using Draw = std::function<void(Bitmap&)>;
  const std::vector<Draw> draws = {
      [](Bitmap& c) { Layers().draw(c, 0); },
      [](Bitmap& c) {
        Layers layers;
        for (Tilemap* map : {&layers.lower, &layers.upper}) {
          map->loop_x = map->loop_y = true;
          map->scroll_x = 37;
          map->scroll_y = -21;
        }
        layers.draw(c, 30);
      },
      [](Bitmap& c) {
        Layers layers;
        const Tone night{60, 70, 130, 100};
        layers.lower.set_tone(night);
        layers.upper.set_tone(night);
        layers.draw(c, 60);
      },
      [](Bitmap& c) {
        Layers layers;
        layers.upper.centre_x = 13;
        layers.upper.centre_y = 40;
        layers.upper.draw_layer(c, kUpperAbove, 0);
        layers.upper.draw_layer(c, kUpperBelow, 0);
      },
  };
  return test::cell_sheet(draws, 128, 2);
}

TEST(TilemapGoldenTest, TilemapCodedChipsetLayers) {
  const auto picture = tilemap_layers();
  EXPECT_TRUE(test::matches_golden_image("gfx", "TilemapCodedChipsetLayers", picture->width(), picture->height(),
                                         picture->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
