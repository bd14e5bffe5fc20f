#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gfx/animation/animation_sheet.hpp"
#include "gfx/animation/battle_animation.hpp"
#include "gfx/coded_pattern.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

lcf::AnimationCellData cell(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t zoom = 100) {
  lcf::AnimationCellData c;
  c.cell_id = id;
  c.x = x;
  c.y = y;
  c.zoom = zoom;
  return c;
}

// Three frames of overlapping cells: plain, zoomed, toned, half
// transparent, and a cell left invalid.
lcf::Animation cells_animation() {
  auto toned = cell(3, 20, 16);
  toned.tone_red = 160;
  toned.tone_green = 60;
  toned.tone_blue = 40;
  toned.tone_gray = 30;
  auto faded = cell(8, 0, 0, 70);
  faded.transparency = 50;
  auto hidden = cell(1, 0, 0);
  hidden.valid = 0;
  lcf::Animation a;
  a.frames = {lcf::AnimationFrame{1, {cell(0, -20, -10), cell(6, 24, 10, 50), hidden}},
              lcf::AnimationFrame{2, {cell(2, 0, 0, 130), toned}},
              lcf::AnimationFrame{3, {cell(4, -16, 12), faded}}};
  return a;
}

// Each frame drawn plainly, mirrored, and under a flash colour, one
// 128 x 128 cell each; the last cell shows cut-off copies of a wrapped draw.
std::shared_ptr<Bitmap> animation_cells() {
  const auto sheet = test::animation_sheet(96, 2);
  using Draw = std::function<void(Bitmap&)>;
  std::vector<Draw> draws;
  for (std::int32_t counter = 0; counter < 6; counter += 2) {
    for (const std::int32_t variant : {0, 1, 2}) {
      draws.push_back([=](Bitmap& c) {
        BattleAnimation anim(cells_animation(), sheet);
        anim.mirror = variant == 1;
        anim.set_frame(counter);
        if (variant == 2) (void)anim.update(rgba(255, 240, 200, 140));
        anim.counter = counter;
        anim.draw(c, 64, 84, false, {});
      });
    }
  }
  draws.push_back([=](Bitmap& c) {
    BattleAnimation anim(cells_animation(), sheet);
    anim.draw(c, 0, 0, true, {64, 64, 100, 100});
  });
  return test::cell_sheet(draws, 128, 5);
}

TEST(BattleAnimationGoldenTest, BattleAnimationCells) {
  const auto picture = animation_cells();
  EXPECT_TRUE(test::matches_golden_image("gfx", "BattleAnimationCells", picture->width(), picture->height(),
                                         picture->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
