/*
 * Checks the timing, effects and drawing of battle animations on small hand-built data. The
 * helpers make cells, timings and whole animations; the tests hand these to a BattleAnimation and
 * then inspect either the effects that update() returns or the sprite and pixels that a draw
 * leaves behind. update() reports what is due at the current counter before moving the counter on,
 * so tests that need a certain moment call set_frame() or write the counter first. Timings number
 * frames from 1 and a frame lasts two counter steps, so frame f is due at counter (f - 1) * 2.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gfx/animation/animation_sheet.hpp"
#include "gfx/animation/battle_animation.hpp"

namespace corvalen::gfx {
namespace {

lcf::AnimationCellData cell(std::int32_t cell_id, std::int32_t x = 0, std::int32_t y = 0) {
  lcf::AnimationCellData c;
  c.cell_id = cell_id;
  c.x = x;
  c.y = y;
  return c;
}

// flash_scope 2 gives a screen flash and 1 a target flash, while the default 0 gives neither. The
// colour is fixed at 31, 20, 10, which the TargetFlash comparison below relies on.
lcf::AnimationTiming timing(std::int32_t frame, std::string sound = "", std::int32_t flash_scope = 0,
                            std::int32_t power = 31, std::int32_t shake = 0) {
  lcf::AnimationTiming t;
  t.frame = frame;
  t.se.name = std::move(sound);
  t.flash_scope = flash_scope;
  t.flash_red = 31;
  t.flash_green = 20;
  t.flash_blue = 10;
  t.flash_power = power;
  t.screen_shake = shake;
  return t;
}

// `frame_count` frames of one cell each and the given timings.
lcf::Animation animation(std::size_t frame_count, std::vector<lcf::AnimationTiming> timings) {
  lcf::Animation a;
  a.frames.resize(frame_count);
  for (auto& frame : a.frames) frame.cells = {cell(0)};
  a.timings = std::move(timings);
  return a;
}

// The strengths of the screen flash entries of one update.
std::vector<std::int32_t> screen_flashes(const std::vector<BattleAnimationEffect>& effects) {
  std::vector<std::int32_t> strengths;
  for (const auto& effect : effects) {
    if (const auto* flash = std::get_if<ScreenFlash>(&effect)) strengths.push_back(flash->strength);
  }
  return strengths;
}

TEST(BattleAnimationTest, FramesShowForTwoUpdatesAndTimingsFireOnce) {
  // Three frames end at counter 6; the timings on frames 2 and 3 are due at (2 - 1) * 2 = 2 and (3
  // - 1) * 2 = 4.
  BattleAnimation anim(animation(3, {timing(2, "Hit"), timing(3, "Boom")}), nullptr);
  EXPECT_EQ(anim.end, 6);
  std::vector<std::pair<std::int32_t, std::string>> sounds;
  // Ten updates run past the end, so a timing that fired twice would show up as an extra entry.
  for (std::int32_t i = 0; i < 10; ++i) {
    // Read before update() moves the counter on; read afterwards, "Hit" would be noted at 3
    // instead of 2.
    const std::int32_t at = anim.counter;
    // std::get throws on another kind of effect, so a stray flash or shake fails the test as well.
    for (const auto& effect : anim.update(0)) sounds.emplace_back(at, std::get<PlaySound>(effect).name);
  }
  EXPECT_EQ(sounds, (std::vector<std::pair<std::int32_t, std::string>>{{2, "Hit"}, {4, "Boom"}}));
  EXPECT_TRUE(anim.finished());
}

TEST(BattleAnimationTest, FlashStrengthFallsOverElevenUpdates) {
  // Power 6 shows the factor itself.
  BattleAnimation six(animation(1, {timing(1, "", 2, 6)}), nullptr);
  std::vector<std::int32_t> strengths;
  for (std::int32_t i = 0; i < 14; ++i) {
    for (const std::int32_t s : screen_flashes(six.update(0))) strengths.push_back(s);
  }
  // The factor starts at 7, then each value from 6 down to 2 holds for two updates. The flash
  // outlives its animation: one frame ends at counter 2, yet entries keep coming until the
  // eleventh update, and the last three updates give none.
  EXPECT_EQ(strengths, (std::vector<std::int32_t>{7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2}));

  BattleAnimation full(animation(1, {timing(1, "", 2, 31)}), nullptr);
  std::vector<std::vector<std::int32_t>> by_counter;
  for (std::int32_t i = 0; i < 12; ++i) by_counter.push_back(screen_flashes(full.update(0)));
  // Strength is power * factor / 6, held to 31: at counter 0, 31 * 7 / 6 = 36 becomes 31; at
  // counter 8, 31 * 3 / 6 truncates to 15.
  EXPECT_EQ(by_counter[0], std::vector<std::int32_t>{31});
  EXPECT_EQ(by_counter[8], std::vector<std::int32_t>{15});
  EXPECT_TRUE(by_counter[11].empty());

  BattleAnimation none(animation(1, {timing(1, "", 1, 0)}), nullptr);
  std::int32_t zero_entries = 0;
  for (std::int32_t i = 0; i < 20; ++i) {
    for (const auto& effect : none.update(0)) {
      // A flash of power 0 is still reported, with strength 0, for the same eleven updates; it is
      // not dropped from the list.
      zero_entries += std::get<TargetFlash>(effect) == TargetFlash{{31, 20, 10, 0}} ? 1 : 0;
    }
  }
  EXPECT_EQ(zero_entries, 11);
}

TEST(BattleAnimationTest, HostilePowersAndFramesClampWithoutOverflow) {
  // The third timing would start at (INT32_MAX - 1) * 2. Wrapped to 32 bits that is -4, which
  // would look as if it had already begun.
  auto a = animation(1, {timing(1, "", 2, INT32_MAX), timing(1, "", 1, INT32_MIN), timing(INT32_MAX, "", 2)});
  BattleAnimation anim(a, nullptr);
  const auto effects = anim.update(0);
  EXPECT_EQ(screen_flashes(effects), std::vector<std::int32_t>{31});
  EXPECT_EQ(std::get<TargetFlash>(effects.at(1)).strength, 0);
  anim.set_frame(INT32_MAX);
  // Timing 0 is still the latest one reached, because the start of timing 2 lies beyond even the
  // largest counter.
  EXPECT_EQ(anim.screen_flash_timing, 0u);
  EXPECT_TRUE(anim.update(0).empty());
  // The counter stays at its maximum instead of wrapping to a negative number.
  EXPECT_EQ(anim.counter, INT32_MAX);
}

TEST(BattleAnimationTest, SoundOnlyReportsSoundsAndDrawsNothing) {
  // The timing asks for a sound, a screen flash and a screen shake at once, so the single effect
  // expected below shows that the other two were held back.
  auto a = animation(2, {timing(1, "Slash", 2, 31, 2)});
  BattleAnimation anim(a, test::animation_sheet(96, 1));
  anim.sound_only = true;
  anim.shakes = true;
  const auto effects = anim.update(0);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(std::get<PlaySound>(effects[0]), (PlaySound{"Slash", 100, 100, 50}));
  auto frame = Bitmap::create(200, 200, false);
  // Rewinds to a frame that has a cell to draw, then tries both the single and the wrapped path;
  // the frame must keep its opaque black fill.
  anim.set_frame(0);
  anim.draw(*frame, 100, 100, false, {});
  anim.draw(*frame, 100, 100, true, {100, 100, 10, 10});
  for (const Pixel p : frame->pixels()) ASSERT_EQ(p, 0xff000000u);
}

TEST(BattleAnimationTest, ShakesAreReportedOnlyWhenAsked) {
  struct Case {
    std::int32_t scope;
    bool shakes;
    std::size_t screen;
    std::size_t target;
  };
  // Scope 1 shakes the target; 2 and also the larger 7 shake the screen; 0 shakes nothing. With
  // shakes off, scope 2 reports nothing either.
  for (const Case c : {Case{2, true, 1, 0}, {1, true, 0, 1}, {7, true, 1, 0}, {2, false, 0, 0}, {0, true, 0, 0}}) {
    BattleAnimation anim(animation(1, {timing(1, "", 0, 31, c.scope)}), nullptr);
    anim.shakes = c.shakes;
    const auto effects = anim.update(0);
    EXPECT_EQ(std::ranges::count(effects, BattleAnimationEffect{ShakeScreen{}}), std::ptrdiff_t(c.screen)) << c.scope;
    EXPECT_EQ(std::ranges::count(effects, BattleAnimationEffect{ShakeTarget{}}), std::ptrdiff_t(c.target)) << c.scope;
    EXPECT_EQ(effects.size(), c.screen + c.target);
  }
}

TEST(BattleAnimationTest, SetFrameFindsTheLatestFlashTimings) {
  // The timings start at counters 0, 4 and 8. At 4 the target flash has just begun while the
  // screen flash from 0 is still running, so both are tracked separately.
  BattleAnimation anim(animation(6, {timing(1, "", 2), timing(3, "", 1), timing(5, "", 2)}), nullptr);
  anim.set_frame(4);
  EXPECT_TRUE(anim.screen_flash_active);
  EXPECT_EQ(anim.screen_flash_timing, 0u);
  EXPECT_TRUE(anim.target_flash_active);
  EXPECT_EQ(anim.target_flash_timing, 1u);
  anim.set_frame(8);
  EXPECT_EQ(anim.screen_flash_timing, 2u);
  EXPECT_EQ(screen_flashes(anim.update(0)), std::vector<std::int32_t>{31});  // e = -2
  // Jumping back must also drop the target flash, whose timing lies ahead again.
  anim.set_frame(0);
  EXPECT_FALSE(anim.target_flash_active);
  EXPECT_EQ(anim.counter, 0);
}

TEST(BattleAnimationTest, CellsSetTheSpriteFromTheirData) {
  struct Case {
    bool large;
    bool mirror;
    lcf::AnimationCellData data;
    PixelRect src;
    std::int32_t x;
    Tone tone;
    std::int32_t opacity;
    std::int32_t bush;
  };
  // Cells sit five to a sheet row: id 7 is column 2, row 1, so its source starts at (192, 96) with
  // 96-pixel cells and at (256, 128) with 128-pixel ones. Tones scale from 100 to 128 and are held
  // to 0..255: 50 gives 64, 200 gives 256 and so 255, -20 gives 0. Transparency 30 leaves 255 * 70
  // / 100 = 178.
  auto toned = cell(7, 10, -4);
  toned.tone_red = 200;
  toned.tone_green = 50;
  toned.tone_blue = -20;
  toned.tone_gray = INT32_MAX;
  toned.transparency = 30;
  auto hidden = cell(7, 10, -4);
  hidden.transparency = 100;
  // INT32_MAX % 5 is 2, so the source column is still 192, but the row offset and the x position
  // would overflow and stop at INT32_MAX. The negative transparency counts as fully opaque.
  auto hostile = cell(INT32_MAX, INT32_MAX, INT32_MIN);
  hostile.transparency = INT32_MIN;
  hostile.zoom = INT32_MIN;
  const Case cases[] = {
      {false, false, toned, {192, 96, 96, 96}, 110, {255, 64, 0, 255}, 178, 89},
      {true, true, toned, {256, 128, 128, 128}, 90, {255, 64, 0, 255}, 178, 89},
      {false, false, hidden, {192, 96, 96, 96}, 110, {128, 128, 128, 128}, 0, 0},
      {false, false, hostile, {192, INT32_MAX, 96, 96}, INT32_MAX, {128, 128, 128, 128}, 255, 128},
  };
  for (const Case& c : cases) {
    lcf::Animation a;
    a.frames = {lcf::AnimationFrame{0, {c.data}}};
    BattleAnimation anim(a, test::animation_sheet(c.large ? 128 : 96, 2));
    anim.large_cells = c.large;
    anim.mirror = c.mirror;
    auto frame = Bitmap::create(64, 64, false);
    // With the anchor at x 100, a cell offset of 10 lands at 110, or at 90 when mirrored.
    anim.draw_at(*frame, 100, 50);
    EXPECT_EQ(anim.sprite.src_rect, c.src);
    EXPECT_EQ(anim.sprite.x, c.x);
    EXPECT_EQ(anim.sprite.origin_x, c.large ? 64 : 48);
    EXPECT_EQ(anim.sprite.tone, c.tone);
    EXPECT_EQ(anim.sprite.opacity, c.opacity);
    EXPECT_EQ(anim.sprite.bush_opacity, c.bush);
    EXPECT_EQ(anim.sprite.flip_x, c.mirror);
  }
}

TEST(BattleAnimationTest, InvalidCellsAndFramesPastTheEndDrawNothing) {
  lcf::Animation a = animation(1, {});
  a.frames[0].cells[0].valid = 0;
  BattleAnimation anim(a, test::animation_sheet(96, 1));
  auto frame = Bitmap::create(100, 100, false);
  anim.draw_at(*frame, 50, 50);
  anim.frames[0].cells[0].valid = -3;  // any non-zero number draws
  anim.counter = 2;                    // but the animation has ended
  anim.draw_at(*frame, 50, 50);
  for (const Pixel p : frame->pixels()) ASSERT_EQ(p, 0xff000000u);
  // Counter 1 is the last step of the only frame. The same bitmap was still black after the first
  // two draws, so a changed pixel can come only from this one.
  anim.counter = 1;
  anim.draw_at(*frame, 50, 50);
  EXPECT_NE(frame->pixel(50, 50), 0xff000000u);
}

// A sheet whose cell 0 shows one white pixel at its centre.
std::shared_ptr<Bitmap> dot_sheet() {
  auto sheet = Bitmap::create(96, 96, true);
  // (48, 48) is also the sprite origin of a 96-pixel cell, so the dot lands exactly on the anchor.
  sheet->set_pixel(48, 48, 0xffffffffu);
  sheet->analyze(kAnalyzeAlpha);
  return sheet;
}

std::vector<std::pair<std::int32_t, std::int32_t>> white_dots(const Bitmap& frame) {
  std::vector<std::pair<std::int32_t, std::int32_t>> dots;
  // Scans row by row, so expected lists must be sorted by y and then by x.
  for (std::uint32_t y = 0; y < frame.height(); ++y) {
    for (std::uint32_t x = 0; x < frame.width(); ++x) {
      if (frame.pixel(x, y) == 0xffffffffu) dots.emplace_back(x, y);
    }
  }
  return dots;
}

TEST(BattleAnimationTest, AnchorsOnScreenTargetOrEveryCopyOfALoopingMap) {
  using Dots = std::vector<std::pair<std::int32_t, std::int32_t>>;
  BattleAnimation anim(animation(1, {}), dot_sheet());
  auto screen = Bitmap::create(320, 240, false);
  anim.screen = true;
  anim.draw(*screen, 5, 5, false, {});
  EXPECT_EQ(white_dots(*screen), (Dots{{160, 120}}));

  anim.screen = false;
  // Position 2 uses y as given, 1 moves up by 12 and 0 by 24.
  for (const auto& [position, y] : {std::pair{0, 76}, {1, 88}, {2, 100}}) {
    auto frame = Bitmap::create(200, 200, false);
    anim.position = position;
    anim.draw(*frame, 60, 100, false, {});
    EXPECT_EQ(white_dots(*frame), (Dots{{60, y}})) << position;
  }

  auto map = Bitmap::create(300, 300, false);
  anim.screen = true;  // not applied when wrapping
  // Copies repeat every 100 columns and 90 rows from (150, 140), which puts them at x 50, 150, 250
  // and y 50, 140, 230. Position is still 2 from the loop above, so y is not moved.
  anim.draw(*map, 0, 0, true, {150, 140, 100, 90});
  EXPECT_EQ(white_dots(*map), (Dots{{50, 50}, {150, 50}, {250, 50}, {50, 140}, {150, 140}, {250, 140},
                                    {50, 230}, {150, 230}, {250, 230}}));
}

}  // namespace
}  // namespace corvalen::gfx
