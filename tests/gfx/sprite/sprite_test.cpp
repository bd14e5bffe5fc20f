#include "gfx/sprite/sprite.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/coded_pattern.hpp"
#include "support/base/allocation_counter.hpp"

namespace corvalen::gfx {
namespace {

using test::coded_bitmap;
using test::coded_pixel;

constexpr Pixel kBackground = 0xff000000;

std::shared_ptr<Bitmap> screen(std::uint32_t width = 64, std::uint32_t height = 64) {
  return Bitmap::create_filled(width, height, kBackground);
}

// Counts the effect copies a sprite builds: every rebuild makes a new
// bitmap, and keeping each one alive keeps their addresses distinct.
class CopyCounter {
 public:
  explicit CopyCounter(Sprite& sprite) : sprite_(sprite) {}

  // Draws once and tells whether a new copy was built.
  bool draw_rebuilds() {
    const auto target = screen();
    sprite_.draw(*target);
    if (!sprite_.effect_cache || (!seen_.empty() && seen_.back() == sprite_.effect_cache)) return false;
    seen_.push_back(sprite_.effect_cache);
    return true;
  }

 private:
  Sprite& sprite_;
  std::vector<std::shared_ptr<Bitmap>> seen_;
};

TEST(SpriteTest, EffectCopyIsRebuiltOnlyWhenItsKeyRectangleOrBitmapChanges) {
  Sprite sprite;
  sprite.set_bitmap(coded_bitmap(32, 16));
  sprite.flash_colour = 0x80ffffff;
  CopyCounter counter(sprite);
  EXPECT_TRUE(counter.draw_rebuilds());
  EXPECT_FALSE(counter.draw_rebuilds());

  struct Change {
    const char* what;
    void (*apply)(Sprite&);
    bool rebuilds;
  };
  const Change changes[] = {
      {"flash colour", [](Sprite& s) { s.flash_colour = 0x80ff0000; }, true},
      {"tone", [](Sprite& s) { s.tone.red = 200; }, true},
      {"flip", [](Sprite& s) { s.flip_y = true; }, true},
      {"src_rect inside effect_rect", [](Sprite& s) { s.src_rect = {16, 0, 16, 16}; }, false},
      {"position, zoom, opacity, origin", [](Sprite& s) {
         s.x = 7;
         s.zoom_x = 2.0;
         s.opacity = 100;
         s.origin_y = 3;
       }, false},
      {"effect_rect x", [](Sprite& s) { s.effect_rect = {8, 0, 24, 16}; }, true},
      {"effect_rect height", [](Sprite& s) { s.effect_rect.height = 8; }, true},
      {"effects_dirty", [](Sprite& s) { s.effects_dirty = true; }, true},
      {"the same bitmap set again", [](Sprite& s) { s.set_bitmap(s.bitmap); }, true},
      {"bitmap_changed", [](Sprite& s) { s.bitmap_changed = true; }, true},
  };
  for (const Change& change : changes) {
    change.apply(sprite);
    EXPECT_EQ(counter.draw_rebuilds(), change.rebuilds) << change.what;
    EXPECT_FALSE(counter.draw_rebuilds()) << "again after " << change.what;
  }
  EXPECT_FALSE(sprite.effects_dirty);
  EXPECT_FALSE(sprite.bitmap_changed);
}

TEST(SpriteTest, WithoutEffectsDrawsFromTheBitmapAndReleasesTheCopy) {
  Sprite sprite;
  sprite.set_bitmap(coded_bitmap(16, 16));
  sprite.tone = {0, 128, 128, 128};
  auto target = screen();
  sprite.draw(*target);
  ASSERT_NE(sprite.effect_cache, nullptr);
  // The tone is baked into the copy: red is gone.
  EXPECT_EQ(target->pixel(5, 6), coded_pixel(5, 6) & 0xffffff00u);

  sprite.tone = Tone{};
  target = screen();
  sprite.draw(*target);
  EXPECT_EQ(sprite.effect_cache, nullptr);
  EXPECT_EQ(target->pixel(5, 6), coded_pixel(5, 6));
}

TEST(SpriteTest, BushRowsUseTheBushOpacity) {
  // 16 rows of opaque white; bush 4, opacity 0: only the bottom 4 rows,
  // half transparent over black.
  const auto white = Bitmap::create_filled(8, 16, 0xffffffff);
  Sprite sprite;
  sprite.set_bitmap(white);
  sprite.opacity = 0;
  sprite.bush_depth = 4;
  auto target = screen();
  sprite.draw(*target);
  EXPECT_EQ(target->pixel(3, 11), kBackground);
  EXPECT_EQ(target->pixel(3, 12), 0xff808080u);
  EXPECT_EQ(target->pixel(3, 15), 0xff808080u);

  // As deep as the image or deeper: every row.
  sprite.opacity = 255;
  for (const std::int32_t depth : {16, 40}) {
    sprite.bush_depth = depth;
    target = screen();
    sprite.draw(*target);
    EXPECT_EQ(target->pixel(3, 0), 0xff808080u) << "depth " << depth;
  }

  // Opacity and bush opacity 0: nothing.
  sprite.bush_opacity = 0;
  sprite.opacity = 0;
  target = screen();
  sprite.draw(*target);
  EXPECT_EQ(target->pixel(3, 15), kBackground);
}

TEST(SpriteTest, FlippedPartOfTheCopyShowsTheMirroredPart) {
  // A 32 x 16 sheet, the copy of the whole sheet flipped; the left half of
  // the sheet drawn shows the left half mirrored, taken from the right half
  // of the flipped copy.
  Sprite sprite;
  sprite.set_bitmap(coded_bitmap(32, 16));
  sprite.src_rect = {0, 0, 16, 16};
  sprite.flip_x = true;
  auto target = screen();
  sprite.draw(*target);
  EXPECT_EQ(target->pixel(0, 3), coded_pixel(15, 3));
  EXPECT_EQ(target->pixel(15, 3), coded_pixel(0, 3));
  EXPECT_EQ(target->pixel(16, 3), kBackground);

  // Flipped vertically, the bottom 8 rows of the sheet's right half.
  sprite.flip_x = false;
  sprite.flip_y = true;
  sprite.src_rect = {16, 8, 16, 8};
  target = screen();
  sprite.draw(*target);
  EXPECT_EQ(target->pixel(0, 0), coded_pixel(16, 15));
  EXPECT_EQ(target->pixel(15, 7), coded_pixel(31, 8));
}

TEST(SpriteTest, EffectRectIsNormalisedToTheBitmap) {
  struct Case {
    PixelRect given;
    PixelRect stored;
  };
  const Case cases[] = {
      {{-8, 0, 32, 16}, {0, 0, 16, 16}},
      {{4, -4, 8, 8}, {4, 0, 8, 4}},
      {{10, 10, 100, 3}, {10, 10, 6, 3}},
      // A corner outside the bitmap is left as it is.
      {{20, 0, 8, 8}, {20, 0, 8, 8}},
  };
  for (const Case& c : cases) {
    Sprite sprite;
    sprite.set_bitmap(coded_bitmap(16, 16));
    sprite.effect_rect = c.given;
    const auto target = screen();
    sprite.draw(*target);
    EXPECT_EQ(sprite.effect_rect, c.stored);
  }
}

TEST(SpriteTest, AnEffectCopyAboveTheImageCapAllocatesNothing) {
  Sprite sprite;
  sprite.set_bitmap(coded_bitmap(16, 16));
  // The corner lies outside the bitmap, so the size stays as given.
  sprite.effect_rect = {20, 20, 70000, 70000};
  sprite.src_rect = {20, 20, 16, 16};
  sprite.flash_colour = 0xffffffff;
  const auto target = screen();
  const corvalen::test::AllocationCounter counter;
  sprite.draw(*target);
  EXPECT_LT(counter.allocated_bytes(), 1024u);
  ASSERT_NE(sprite.effect_cache, nullptr);
  EXPECT_TRUE(sprite.effect_cache->empty());
  EXPECT_EQ(sprite.effect_cache->alpha_class(), AlphaClass::Transparent);
  EXPECT_EQ(target->pixel(0, 0), kBackground);
}

// The columns of row y that the white sprite covers on a 160 x 160 screen.
std::pair<int, int> white_columns(Sprite& sprite, int y) {
  const auto target = screen(160, 160);
  sprite.draw(*target);
  int first = -1;
  int last = -1;
  for (int x = 0; x < 160; ++x) {
    if (target->pixel(x, y) != 0xffffffffu) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST(SpriteTest, PositionOriginOffsetAndZoom) {
  Sprite sprite;
  sprite.set_bitmap(Bitmap::create_filled(16, 16, 0xffffffff));
  sprite.x = 100;
  sprite.y = 100;
  sprite.origin_x = 8;
  sprite.origin_y = 8;
  sprite.zoom_x = 2.0;
  sprite.zoom_y = 2.0;
  // Zoomed about the origin: 32 x 32 from (84, 84).
  EXPECT_EQ(white_columns(sprite, 84), std::pair(84, 115));
  EXPECT_EQ(white_columns(sprite, 115), std::pair(84, 115));
  EXPECT_EQ(white_columns(sprite, 83), std::pair(-1, -1));
  EXPECT_EQ(white_columns(sprite, 116), std::pair(-1, -1));

  // An offset moves the drawing, not the position.
  sprite.zoom_x = 1.0;
  sprite.zoom_y = 1.0;
  sprite.offset_x = 3;
  EXPECT_EQ(white_columns(sprite, 92), std::pair(95, 110));

  // A plain source rectangle running off the bitmap's top-left corner is
  // cut there, without moving the drawing position.
  sprite.offset_x = 0;
  sprite.src_rect = {-4, 0, 16, 16};
  EXPECT_EQ(white_columns(sprite, 92), std::pair(92, 103));
}

}  // namespace
}  // namespace corvalen::gfx
