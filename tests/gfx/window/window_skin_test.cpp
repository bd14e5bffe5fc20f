// Window skins: which parts a window draws at its size, opacity, opening
// state, cursor phase and arrow settings, where the contents land, and
// that the cached pieces are rebuilt only when asked and shared by windows
// made from the same inputs, and that the kept image of an opaque window
// follows every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/window/skinned_window.hpp"
#include "gfx/window/window_skin.hpp"

namespace corvalen::gfx {
namespace {

// Marks a pixel as untouched, so nothing a test draws may come out in exactly this colour: touched
// and the painted counts would miss it.
constexpr Pixel kFloor = 0xff102030u;

using test_window::skinned_window;

std::shared_ptr<Bitmap> floor_canvas() { return Bitmap::create_filled(120, 100, kFloor); }

// Whether any pixel of the rectangle differs from the floor.
bool touched(const Bitmap& canvas, PixelRect r) {
  for (std::int32_t y = r.y; y < r.y + r.height; ++y)
    for (std::int32_t x = r.x; x < r.x + r.width; ++x)
      if (canvas.pixel(x, y) != kFloor) return true;
  return false;
}

// Whether the rectangle of the canvas shows a region of a bitmap drawn
// over the floor: its opaque pixels as they are, the floor through its
// transparent ones.
bool shows(const Bitmap& canvas, std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect region) {
  for (std::int32_t j = 0; j < region.height; ++j) {
    for (std::int32_t i = 0; i < region.width; ++i) {
      const Pixel s = source.pixel(region.x + i, region.y + j);
      const Pixel c = canvas.pixel(x + i, y + j);
      // Pixels of partial alpha are skipped, because their blend is not worked out here. A region
      // with no opaque or clear pixel would pass whatever the canvas holds, so many checks add
      // touched or a painted count.
      if ((alpha(s) == 255 && c != s) || (alpha(s) == 0 && c != kFloor)) return false;
    }
  }
  return true;
}

TEST(WindowSkinTest, PartsDrawnBySizeOpacityAndPlace) {
  struct Case {
    std::string name;
    std::function<void(WindowSkin&)> set;
    bool background;
    bool frame_sides;
    bool cursor;
    // The three flags above look at the window's cached pieces, this one at the canvas. They part
    // at x = -40, where the pieces are built but land outside.
    bool anything;
  };
  // The numbers sit on either side of a limit. The frame takes 8 rows at the top and 8 at the
  // bottom, so 16 high leaves none for the sides and 17 leaves one. The background appears above 4
  // wide, and goes when the product of the opacities is too small: 1 x 200 / 255 is under 1, while
  // 255 x 1 / 255 is 1. The cursor needs room inside the padding, which a width of 5 - 16 does not
  // leave.
  const std::vector<Case> cases = {
      {"plain 40 x 40", [](WindowSkin&) {}, true, true, true, true},
      {"4 wide", [](WindowSkin& w) { w.width = 4; }, false, true, false, true},
      {"5 wide", [](WindowSkin& w) { w.width = 5; }, true, true, false, true},
      {"16 high", [](WindowSkin& w) { w.height = 16; }, true, false, false, true},
      {"17 high", [](WindowSkin& w) { w.height = 17; }, true, true, true, true},
      {"opacity 1 x 200", [](WindowSkin& w) { w.opacity = 1; w.back_opacity = 200; }, false, true, true, true},
      {"opacity 255 x 1", [](WindowSkin& w) { w.back_opacity = 1; }, true, true, true, true},
      // Still drawn, wholly outside the canvas.
      {"x at -width", [](WindowSkin& w) { w.x = -40; }, true, true, true, false},
      {"x at -width - 1", [](WindowSkin& w) { w.x = -41; }, false, false, false, false},
      {"x at the right edge", [](WindowSkin& w) { w.x = 120; }, true, true, true, false},
      {"y past the bottom", [](WindowSkin& w) { w.y = 101; }, false, false, false, false},
      {"invisible", [](WindowSkin& w) { w.visible = false; }, false, false, false, false},
      {"cursor 4 wide", [](WindowSkin& w) { w.cursor_rect.width = 4; }, true, true, false, true},
      {"opening", [](WindowSkin& w) { w.open_frames = 2; w.openness = 6; }, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSkin w = skinned_window(10, 10, 40, 40);
    w.cursor_rect = {0, 0, 20, 12};
    c.set(w);
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    EXPECT_EQ(w.background_cache != nullptr, c.background);
    EXPECT_EQ(w.frame_left != nullptr, c.frame_sides);
    EXPECT_EQ(w.cursor_frames[0] != nullptr, c.cursor);
    EXPECT_EQ(touched(*canvas, {0, 0, 120, 100}), c.anything);
  }
}

TEST(WindowSkinTest, BackgroundOpacityIsTheProduct) {
  WindowSkin full = skinned_window(0, 0, 40, 40);
  WindowSkin half = skinned_window(0, 0, 40, 40);
  half.opacity = 128;
  auto a = floor_canvas();
  auto b = floor_canvas();
  draw_window_skin(full, *a);
  draw_window_skin(half, *b);
  const Pixel background = full.background_cache->pixel(20, 20);
  EXPECT_EQ(a->pixel(20, 20), background);
  const Pixel blended = b->pixel(20, 20);
  // Only the three colour channels are compared; alpha, at shift 24, is left out. The strict
  // bounds need each background channel to differ from the floor's by at least 2, or no value lies
  // between.
  for (int shift : {0, 8, 16}) {
    const int lo = std::min<int>((background >> shift) & 255, (kFloor >> shift) & 255);
    const int hi = std::max<int>((background >> shift) & 255, (kFloor >> shift) & 255);
    const int mid = static_cast<int>((blended >> shift) & 255);
    EXPECT_TRUE(mid > lo && mid < hi) << shift;
  }
}

TEST(WindowSkinTest, OpeningShowsBandsAroundTheMiddle) {
  // 40 high: the middle is row 20 of the window, at y 30. Without a
  // background the frame's bands show over the floor.
  WindowSkin small = skinned_window(10, 10, 40, 40);
  small.back_opacity = 0;
  small.open_frames = 3;
  // The fraction is dropped, so 4 rows show above the middle, y 26 to 29, and 4 below, y 30 to 33.
  // That is less than the 8 rows of a frame piece, so the top shows its first rows and the bottom
  // its last, with no sides between them.
  small.openness = 4.9;  // D = 4
  // Opaque contents at y 18 to 41 would reach past the band, so the untouched checks above y 26
  // and from y 34 prove that they are held back while opening.
  small.contents = Bitmap::create_filled(24, 24, 0xff0000ffu);
  small.cursor_rect = {0, 0, 20, 12};
  auto canvas = floor_canvas();
  draw_window_skin(small, *canvas);
  EXPECT_FALSE(touched(*canvas, {0, 0, 120, 26}));
  EXPECT_TRUE(touched(*canvas, {10, 26, 40, 1}));
  EXPECT_TRUE(shows(*canvas, 10, 26, *small.frame_top, {0, 0, 8, 4}));       // top rows 0..3
  EXPECT_TRUE(shows(*canvas, 10, 30, *small.frame_bottom, {0, 4, 8, 4}));    // bottom rows 4..7
  EXPECT_TRUE(touched(*canvas, {10, 33, 40, 1}));
  EXPECT_FALSE(touched(*canvas, {0, 34, 120, 66}));
  EXPECT_EQ(small.cursor_frames[0], nullptr);

  WindowSkin tall = skinned_window(10, 10, 40, 40);
  tall.back_opacity = 0;
  tall.open_frames = 3;
  // The band is y 18 to 41: 8 rows of the top, 8 of the sides and 8 of the bottom. The sides start
  // at their row 20 - 12 = 8, so their pixels already sit where the fully open window has them.
  tall.openness = 12;  // rows 8..31 of the window
  canvas = floor_canvas();
  draw_window_skin(tall, *canvas);
  EXPECT_FALSE(touched(*canvas, {0, 0, 120, 18}));
  EXPECT_TRUE(shows(*canvas, 10, 18, *tall.frame_top, {0, 0, 40, 8}));
  EXPECT_TRUE(shows(*canvas, 10, 26, *tall.frame_left, {0, 8, 8, 8}));   // side rows from h/2 - D
  EXPECT_TRUE(shows(*canvas, 10, 34, *tall.frame_bottom, {0, 0, 40, 8}));
  EXPECT_FALSE(touched(*canvas, {0, 42, 120, 58}));
}

// A window showing only what is drawn without frame and background.
WindowSkin bare(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  WindowSkin w = skinned_window(x, y, width, height);
  w.opacity = 0;
  return w;
}

TEST(WindowSkinTest, CursorPhasesAndClipping) {
  // The counts lie on either side of the switch: 10 still shows the first phase, 11 the second.
  // The cursor sits at the window plus 8 of padding plus its own place: 10 + 8 + 4 = 22 and 10 + 8
  // + 2 = 20.
  for (std::int32_t count : {10, 11}) {
    SCOPED_TRACE(count);
    WindowSkin w = bare(10, 10, 60, 40);
    w.cursor_rect = {4, 2, 30, 16};
    w.cursor_count = count;
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    const auto& phase = w.cursor_frames[count <= 10 ? 0 : 1];
    EXPECT_TRUE(shows(*canvas, 22, 20, *phase, {0, 0, 30, 16}));
    EXPECT_FALSE(touched(*canvas, {0, 0, 120, 20}));
    EXPECT_FALSE(touched(*canvas, {0, 36, 120, 64}));
  }
  // A cursor reaching left of the padding: its source starts at the
  // columns that lie outside, and it is placed at its own position.
  WindowSkin w = bare(20, 10, 60, 40);
  // -11 + 8 puts 3 columns left of the window. The source loses those 3, leaving 27, but the place
  // stays 20 + 8 - 11 = 17, so the cursor covers x 17 to 43.
  w.cursor_rect = {-11, 0, 30, 16};
  auto canvas = floor_canvas();
  draw_window_skin(w, *canvas);
  EXPECT_TRUE(shows(*canvas, 17, 18, *w.cursor_frames[0], {3, 0, 27, 16}));
  EXPECT_FALSE(touched(*canvas, {44, 18, 76, 16}));
  // And one reaching past the right: at most width - x + padding wide.
  w = bare(0, 10, 40, 40);
  // 40 - 20 + 8 = 28 columns are kept of the 30, from x 0 + 8 + 20 = 28 to 55.
  w.cursor_rect = {20, 0, 30, 16};
  canvas = floor_canvas();
  draw_window_skin(w, *canvas);
  EXPECT_TRUE(shows(*canvas, 28, 18, *w.cursor_frames[0], {0, 0, 28, 16}));
  EXPECT_FALSE(touched(*canvas, {56, 0, 64, 100}));
}

TEST(WindowSkinTest, ContentsOriginsOfBothSigns) {
  const auto contents = test::coded_bitmap(64, 64);
  struct Case {
    std::int32_t ox, oy;
    std::int32_t at_x, at_y;  // where contents pixel (sx, sy) lands
    std::int32_t sx, sy;
    PixelRect drawn;
  };
  // Window at (10, 10), 40 x 30: inner area (18, 18), 24 x 14.
  for (const Case& c : {Case{0, 0, 18, 18, 0, 0, {18, 18, 24, 14}}, Case{5, 3, 18, 18, 5, 3, {18, 18, 24, 14}},
                        Case{-4, -2, 22, 20, 0, 0, {22, 20, 20, 12}}}) {
    SCOPED_TRACE(testing::Message() << c.ox << "," << c.oy);
    WindowSkin w = bare(10, 10, 40, 30);
    w.contents = contents;
    w.ox = c.ox;
    w.oy = c.oy;
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    EXPECT_TRUE(shows(*canvas, c.at_x, c.at_y, *contents, {c.sx, c.sy, c.drawn.width, c.drawn.height}));
    // The check above looks only inside the rectangle, so the count catches pixels painted outside
    // it: 24 x 14 = 336, or 20 x 12 = 240 once the negative origin has moved the contents 4 right
    // and 2 down.
    std::int32_t painted = 0;
    for (Pixel p : canvas->pixels()) painted += p != kFloor;
    EXPECT_EQ(painted, c.drawn.width * c.drawn.height);
  }
  // Scrolled wholly away, transparent, or the window closing: nothing.
  for (const auto& set : std::vector<std::function<void(WindowSkin&)>>{
           [](WindowSkin& w) { w.ox = -24; }, [](WindowSkin& w) { w.oy = -14; },
           [](WindowSkin& w) { w.contents_opacity = 0; }, [](WindowSkin& w) { w.open_frames = 1; },
           [](WindowSkin& w) { w.padding_x = 20; }}) {
    // The inner area is 24 x 14, so an origin of -24 or -14 pushes the contents just past it, and
    // a padding of 20 on both sides leaves 40 - 2 x 20 = 0 columns.
    WindowSkin w = bare(10, 10, 40, 30);
    w.contents = contents;
    set(w);
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    EXPECT_FALSE(touched(*canvas, {0, 0, 120, 100}));
  }
}

TEST(WindowSkinTest, PauseArrowsAndBlinking) {
  const auto sheet = builtin_system_graphic();
  // Regions of the System graphic. Both are 16 x 8 and drawn centred, at x 10 + (40 - 16) / 2 =
  // 22; the lower one ends with the window, at y 10 + 40 - 8 = 42.
  const PixelRect down{40, 16, 16, 8};
  const PixelRect up{40, 8, 16, 8};
  struct Case {
    std::string name;
    std::function<void(WindowSkin&)> set;
    bool bottom;
    bool top;
  };
  // Counts 19 and 20 lie on either side of the blink. The pause sign follows it by itself, the
  // arrows only with arrows_blink: without that they still show at 39. The pause sign also stays
  // hidden while open_frames is set, even at openness 20, when all 40 rows are open.
  const std::vector<Case> cases = {
      {"pause", [](WindowSkin& w) { w.pause = true; }, true, false},
      {"pause hidden", [](WindowSkin& w) { w.pause = true; w.arrow_count = 20; }, false, false},
      {"pause hidden, down arrow",
       [](WindowSkin& w) { w.pause = true; w.arrow_count = 25; w.down_arrow = true; }, true, false},
      {"pause while opening", [](WindowSkin& w) { w.pause = true; w.open_frames = 1; w.openness = 20; }, false, false},
      {"arrows", [](WindowSkin& w) { w.up_arrow = w.down_arrow = true; w.arrow_count = 39; }, true, true},
      {"blinking, shown", [](WindowSkin& w) { w.up_arrow = w.down_arrow = w.arrows_blink = true; w.arrow_count = 19; },
       true, true},
      {"blinking, hidden",
       [](WindowSkin& w) { w.up_arrow = w.down_arrow = w.arrows_blink = true; w.arrow_count = 20; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSkin w = bare(10, 10, 40, 40);
    c.set(w);
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    EXPECT_EQ(shows(*canvas, 22, 42, *sheet, down), c.bottom);
    EXPECT_EQ(touched(*canvas, {10, 42, 40, 8}), c.bottom);
    EXPECT_EQ(shows(*canvas, 22, 10, *sheet, up), c.top);
    EXPECT_EQ(touched(*canvas, {10, 10, 40, 8}), c.top);
  }
  // The side arrows fill the 8 x 16 boxes at the middle of each side.
  WindowSkin w = bare(10, 10, 40, 40);
  w.left_arrow = w.right_arrow = true;
  auto canvas = floor_canvas();
  draw_window_skin(w, *canvas);
  EXPECT_TRUE(touched(*canvas, {10, 22, 8, 16}));
  EXPECT_TRUE(touched(*canvas, {42, 22, 8, 16}));
  EXPECT_FALSE(touched(*canvas, {0, 0, 120, 22}));
  EXPECT_FALSE(touched(*canvas, {0, 38, 120, 62}));
  EXPECT_FALSE(touched(*canvas, {18, 0, 24, 100}));
  // The right arrow is the down arrow turned a quarter counter-clockwise:
  // region pixel (u, v) lands on box pixel (v, 15 - u).
  for (std::int32_t v = 0; v < 8; ++v)
    for (std::int32_t u = 0; u < 16; ++u)
      if (alpha(sheet->pixel(40 + u, 16 + v)) == 255) {
        // Region pixel (0, 0), for example, lands at the bottom left of the box, canvas (42, 37).
        // Only opaque pixels are compared, as the others mix with the floor.
        EXPECT_EQ(canvas->pixel(42 + v, 22 + 15 - u), sheet->pixel(40 + u, 16 + v)) << u << "," << v;
      }
}

TEST(WindowSkinTest, WithoutSystemGraphicOnlyContents) {
  WindowSkin w = skinned_window(10, 10, 40, 30);
  w.system_graphic = nullptr;
  w.contents = Bitmap::create_filled(24, 14, 0xff0000ffu);
  w.pause = w.up_arrow = w.left_arrow = true;
  w.cursor_rect = {0, 0, 20, 10};
  auto canvas = floor_canvas();
  draw_window_skin(w, *canvas);
  // The contents fill the inner 24 x 14 exactly, so a higher count would mean that the pause sign,
  // an arrow or the cursor was drawn without its source image.
  std::int32_t painted = 0;
  for (Pixel p : canvas->pixels()) painted += p != kFloor;
  EXPECT_EQ(painted, 24 * 14);
  EXPECT_EQ(canvas->pixel(18, 18), 0xff0000ffu);
  EXPECT_EQ(w.background_cache, nullptr);
  EXPECT_EQ(w.frame_top, nullptr);
}

TEST(WindowSkinTest, PiecesAreRebuiltOnlyWhenAsked) {
  WindowSkin w = skinned_window(10, 10, 40, 40);
  w.cursor_rect = {0, 0, 20, 12};
  auto canvas = floor_canvas();
  draw_window_skin(w, *canvas);
  // The draw answers the flags by clearing them; left set, they would make later draws build
  // again.
  EXPECT_FALSE(w.background_dirty || w.skin_dirty || w.cursor_dirty);
  EXPECT_EQ(w.builds, (WindowSkin::Builds{1, 1, 1}));
  draw_window_skin(w, *canvas);
  draw_window_skin(w, *canvas);
  EXPECT_EQ(w.builds, (WindowSkin::Builds{1, 1, 1}));

  // Each case asks once; the groups it names are built once more.
  struct Case {
    std::string name;
    std::function<void()> ask;
    WindowSkin::Builds rebuilt;
  };
  const std::vector<Case> cases = {
      {"background flag", [&] { w.background_dirty = true; }, {1, 0, 0}},
      {"frame flag", [&] { w.skin_dirty = true; }, {0, 1, 0}},
      {"cursor flag", [&] { w.cursor_dirty = true; }, {0, 0, 1}},
      {"missing background", [&] { w.background_cache = nullptr; }, {1, 0, 0}},
      {"missing top", [&] { w.frame_top = nullptr; }, {0, 1, 0}},
      {"missing first cursor", [&] { w.cursor_frames[0] = nullptr; }, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSkin::Builds before = w.builds;
    c.ask();
    draw_window_skin(w, *canvas);
    // The second draw shows that the request was used up: a flag left set would count two builds.
    draw_window_skin(w, *canvas);
    EXPECT_EQ(w.builds, (WindowSkin::Builds{before.background + c.rebuilt.background, before.frame + c.rebuilt.frame,
                                            before.cursor + c.rebuilt.cursor}));
    EXPECT_TRUE(w.background_cache && w.frame_top && w.frame_left && w.cursor_frames[0] && w.cursor_frames[1]);
  }
}

// Windows drawn from the same System graphic at the same size share their
// background and frame; any other input, a change to the graphic's pixels included,
// builds its own.
TEST(WindowSkinTest, WindowsShareTheImagesOfTheSameInputs) {
  const auto graphic = builtin_system_graphic();
  const auto drawn = [&](std::int32_t x, std::function<void(WindowSkin&)> change) {
    WindowSkin w = skinned_window(x, 10, 40, 30);
    w.system_graphic = graphic;
    change(w);
    auto canvas = floor_canvas();
    draw_window_skin(w, *canvas);
    return w;
  };
  // Kept alive to the end, so its images hold their addresses and an equal pointer can only mean a
  // shared image.
  const WindowSkin first = drawn(10, [](WindowSkin&) {});
  // Holds the same pixels in another bitmap: equal content alone does not make windows share.
  const auto other = std::make_shared<Bitmap>(*graphic);
  struct Case {
    std::string name;
    std::function<void(WindowSkin&)> change;
    bool same_background;
    bool same_frame;
  };
  const std::vector<Case> cases = {
      {"the same elsewhere", [](WindowSkin&) {}, true, true},
      {"wider", [](WindowSkin& w) { w.width = 48; }, false, false},
      {"taller", [](WindowSkin& w) { w.height = 36; }, false, false},
      {"tiled background", [](WindowSkin& w) { w.stretch = false; }, false, true},
      {"another graphic", [&](WindowSkin& w) { w.system_graphic = other; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowSkin w = drawn(50, c.change);
    EXPECT_EQ(w.background_cache == first.background_cache, c.same_background);
    EXPECT_EQ(w.frame_top == first.frame_top, c.same_frame);
    EXPECT_EQ(w.frame_left == first.frame_left, c.same_frame);
    // This image depends on both groups, so it is shared only when both are: a tiled background
    // keeps the frame but not this.
    EXPECT_EQ(w.framed_background == first.framed_background, c.same_background && c.same_frame);
  }

  // The bitmap stays the same object and only a pixel changes, so its address alone cannot decide
  // the sharing. The corner pixel feeds the background, which makes the new colour visible at (0,
  // 0) below.
  graphic->set_pixel(0, 0, 0xff0000ffu);
  const WindowSkin changed = drawn(10, [](WindowSkin&) {});
  EXPECT_NE(changed.background_cache, first.background_cache);
  EXPECT_NE(changed.frame_top, first.frame_top);
  EXPECT_EQ(changed.background_cache->pixel(0, 0), 0xff0000ffu);
}

// The kept image of an opaque window, changed in each way that shows,
// draws what a copy drawing it and its framed background afresh draws; drawn again unchanged, it is
// not redrawn.
TEST(WindowSkinTest, TheKeptImageFollowsEveryChange) {
  // Part of the window lies left of the canvas, so the kept image is also drawn cut off. The inner
  // area is 44 x 32, and contents 40 high leave 8 rows to scroll into.
  WindowSkin w = skinned_window(-6, 10, 60, 48);
  w.contents = Bitmap::create(44, 40, true);
  for (std::uint32_t i = 0; i < 30; ++i) w.contents->set_pixel(i, i % 7 + 3, rgba(i * 8, 200, 90, (i * 37) & 255));
  w.cursor_rect = {0, 0, 30, 12};
  const auto drawn = [](WindowSkin& window) {
    auto canvas = floor_canvas();
    draw_window_skin(window, *canvas);
    return canvas;
  };
  // Works on a copy, so w keeps its own image. Clearing the two pointers forces a new composition;
  // the copy still shares the other pieces.
  const auto afresh = [&] {
    WindowSkin copy = w;
    copy.composed = copy.framed_background = nullptr;
    return drawn(copy);
  };
  const auto other_graphic = Bitmap::create(160, 80, true);
  other_graphic->blit(0, 0, *builtin_system_graphic(), {0, 0, 160, 80}, kFullOpacity, BlitMode::Copy);
  other_graphic->fill_blend({0, 0, 32, 32}, 0x80ff0000u);
  struct Case {
    std::string name;
    std::function<void()> change;
  };
  // Each change stays for the cases after it, so their order matters: opaque again needs
  // translucent before it. The three that write into the contents leave the pointer as it was, so
  // comparing pointers would miss them. Dirty flags are set where a piece must be built anew, as
  // for a resized cursor; moving or scrolling needs none.
  const std::vector<Case> cases = {
      {"nothing", [] {}},
      {"a pixel set", [&] { w.contents->set_pixel(20, 20, 0xff00ff00u); }},
      {"a fill", [&] { w.contents->fill_blend({2, 2, 5, 5}, 0x800000ffu); }},
      {"a written row", [&] { w.contents->row(30)[4] = 0xffffffffu; }},
      {"other contents", [&] { w.contents = Bitmap::create_filled(44, 40, 0x40ffffffu); }},
      {"no contents", [&] { w.contents = nullptr; }},
      {"contents again", [&] { w.contents = Bitmap::create_filled(50, 50, 0xc0102030u); }},
      {"cursor moved", [&] { w.cursor_rect.y = 16; }},
      {"cursor blink phase", [&] { w.cursor_count = 15; }},
      {"cursor resized", [&] { w.cursor_rect.width = 20, w.cursor_dirty = true; }},
      {"contents scrolled", [&] { w.oy = 8, w.ox = -3; }},
      {"contents faded", [&] { w.contents_opacity = 120; }},
      {"padding", [&] { w.padding_x = 4; }},
      {"moved", [&] { w.x = 30; }},
      {"other graphic", [&] { w.system_graphic = other_graphic, w.skin_dirty = w.background_dirty = w.cursor_dirty = true; }},
      {"tiled background", [&] { w.stretch = false, w.background_dirty = true; }},
      {"translucent", [&] { w.opacity = 200; }},
      {"opaque again", [&] { w.opacity = 255; }},
      {"a copy's contents changed", [&] {
         // The copy starts with the same pointers as w, the kept image among them. Drawing it with
         // changed contents must leave what w draws alone, so make_private comes before the write.
         WindowSkin copy = w;
         make_private(copy.contents).set_pixel(1, 1, 0xff0000ffu);
         drawn(copy);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings the kept image up to date first, so that the change has something to make stale.
    drawn(w);
    c.change();
    EXPECT_TRUE(std::ranges::equal(drawn(w)->pixels(), afresh()->pixels()));
  }
  drawn(w);
  const Bitmap* kept = w.composed.get();
  ASSERT_NE(kept, nullptr);
  // The same address alone would not reveal a redraw into the same bitmap; the unchanged stamp
  // rules it out.
  const ChangeStamp stamp = kept->change_stamp();
  drawn(w);
  EXPECT_EQ(w.composed.get(), kept);
  EXPECT_EQ(kept->change_stamp(), stamp);
}

}  // namespace
}  // namespace corvalen::gfx
