// The graphics context: a new context and its composition, resizing, the
// fonts it holds, the draw list's order, the notification lines' timing
// and layout, and the frame-rate and speed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/coded_pattern.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/text/font.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "support/base/golden.hpp"
#include "support/image/png.hpp"

namespace corvalen::gfx {
namespace {

// Comparisons with this include alpha, so a see-through black pixel does not count as black.
constexpr Pixel kBlack = 0xff000000u;

bool all_black(const Bitmap& frame, PixelRect r) {
  for (std::int32_t y = r.y; y < r.y + r.height; ++y)
    for (std::int32_t x = r.x; x < r.x + r.width; ++x)
      if (frame.pixel(x, y) != kBlack) return false;
  return true;
}

TEST(GraphicsContextTest, NewContextComposesABlackFrame) {
  GraphicsContext context(320, 240);
  EXPECT_EQ(context.frame.width(), 320u);
  EXPECT_FALSE(context.frame.transparent());
  EXPECT_EQ(context.frame.alpha_class(), AlphaClass::Opaque);
  EXPECT_EQ(context.font1->name(), "Shinonome Gothic");
  EXPECT_EQ(context.font2->name(), "Shinonome Mincho");
  EXPECT_EQ(context.exfont->name(), "exfont");
  EXPECT_EQ(context.notifications.width(), 320u);
  // The overlay starts hidden, so the first frame stays black. Making it visible is the only
  // change before the second, which ties the new pixels to the overlay.
  context.render_frame();
  EXPECT_TRUE(all_black(context.frame, {0, 0, 320, 240}));
  context.fps_overlay.visible = true;
  context.render_frame();
  EXPECT_FALSE(all_black(context.frame, {0, 0, 320, 240}));
}

TEST(GraphicsContextTest, ResizeMakesANewBlackFrame) {
  GraphicsContext context(320, 240);
  // A marked pixel would survive if resize kept or copied the old frame, and the black check would
  // then fail.
  context.frame.set_pixel(3, 3, 0xffffffffu);
  context.resize(416, 240);
  EXPECT_EQ(context.width, 416u);
  EXPECT_EQ(context.frame.width(), 416u);
  EXPECT_TRUE(all_black(context.frame, {0, 0, 416, 240}));
  // The notification layer is made when a line is first drawn, at the
  // width of the latest resize.
  EXPECT_EQ(context.notifications.layer(), nullptr);
  context.notifications.push("line", 0xffffffffu);
  context.render_frame();
  EXPECT_EQ(context.notifications.layer()->width(), 416u);
  // The frame takes the small size as given, while the notification width stops at 16. The resize
  // also drops the layer; the line still queued makes the next render build a new one.
  context.resize(8, 6);
  EXPECT_EQ(context.frame.width(), 8u);
  EXPECT_EQ(context.notifications.width(), 16u);
  EXPECT_EQ(context.notifications.layer(), nullptr);
  context.render_frame();
  EXPECT_EQ(context.notifications.layer()->width(), 16u);
  EXPECT_EQ(context.notifications.layer()->height(), 120u);
  GraphicsContext narrow(4, 4);
  EXPECT_EQ(narrow.notifications.width(), 16u);
}

TEST(GraphicsContextTest, FontsByEncodingAndTheGameExFont) {
  GraphicsContext context(320, 240);
  // Holding the old font shows that selecting another replaces the context's pointer and leaves
  // the shared font object unchanged.
  const SharedFont held = context.font1;
  // Spaces around the encoding name do not matter. This choice keeps table 0 and only turns on the
  // Simplified Chinese flag.
  select_builtin_font(context, " CP936 ");
  const auto& chinese = std::get<Font::Builtin>(context.font1->kind());
  EXPECT_EQ(chinese.selector, 0);
  EXPECT_TRUE(chinese.simplified_chinese);
  EXPECT_EQ(context.font2->name(), "Shinonome Mincho");
  EXPECT_FALSE(std::get<Font::Builtin>(held->kind()).simplified_chinese) << "a held font stays as it was";
  select_builtin_font(context, "utf-8");
  EXPECT_EQ(context.font1->name(), "ttyp0");
  EXPECT_EQ(context.font2->name(), "RMG2000-compatible");

  const SharedFont builtin_exfont = context.exfont;
  const std::vector<std::uint8_t> garbage(100, 7);
  // A failed load leaves the current ExFont in place, down to the same pointer.
  EXPECT_FALSE(context.load_exfont(garbage));
  EXPECT_EQ(context.exfont, builtin_exfont);

  // A sheet of solid opaque red (red is the low byte) makes any glyph pixel tell the loaded sheet
  // from the built-in one. The built-in glyph's corner is compared below without its alpha.
  std::vector<std::uint32_t> pixels(156 * 48, 0xff0000ffu);
  const auto png = test::encode_png(test::rgba_png(156, 48, pixels));
  ASSERT_TRUE(png);
  ASSERT_TRUE(context.load_exfont(*png));
  EXPECT_NE(context.exfont, builtin_exfont);
  EXPECT_EQ(context.exfont->name(), "exfont");
  EXPECT_EQ(context.exfont->render_glyph(U'A').bitmap->pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(builtin_exfont->render_glyph(U'A').bitmap->pixel(0, 0) & 0xffffffu, 0u);
}

// Appends its id to a shared log when drawn.
class Recorder : public Drawable {
 public:
  // The log is held by reference, so it has to outlive every draw of this object.
  Recorder(std::vector<int>& log, int id) : log_(log), id_(id) {}
  void draw(GraphicsContext&) override { log_.push_back(id_); }

 private:
  std::vector<int>& log_;
  int id_;
};

TEST(DrawListTest, OrderHidingRemovalAndRekeying) {
  GraphicsContext context(16, 16);
  std::vector<int> log;
  DrawList& list = context.draw_list;
  list.draw_range(context, 0, UINT64_MAX);
  EXPECT_TRUE(log.empty());

  const auto add = [&](int id, std::uint64_t z, DrawLayer layer = DrawLayer::Base) {
    return list.insert(std::make_unique<Recorder>(log, id), z, layer);
  };
  const DrawKey a = add(1, 50);
  add(2, 10);
  add(3, 50, DrawLayer::Overlay);
  add(4, 50);
  const DrawKey e = add(5, UINT64_MAX);
  add(6, 10, DrawLayer::Overlay);
  context.render_frame();
  // Sorted by z, then layer, then insertion. At z 10 the base entry 2 precedes overlay 6; at z 50
  // the base entries 1 and 4 precede overlay 3, although 3 was inserted before 4. Entry 5 at
  // UINT64_MAX is still drawn.
  EXPECT_EQ(log, (std::vector<int>{2, 6, 1, 4, 3, 5}));

  log.clear();
  // Both bounds are inclusive: z 50 is drawn, while the entries at z 10 fall just below the range.
  list.draw_range(context, 11, 50);
  EXPECT_EQ(log, (std::vector<int>{1, 4, 3}));

  log.clear();
  EXPECT_TRUE(list.set_hidden(a, true));
  // Changing z moves the entry while its key stays valid: 5 goes from last to first. The hidden
  // entry 1 is skipped but remains in the list.
  EXPECT_TRUE(list.set_z(e, 0));
  list.draw_range(context, 0, UINT64_MAX);
  EXPECT_EQ(log, (std::vector<int>{5, 2, 6, 4, 3}));

  log.clear();
  EXPECT_TRUE(list.remove(a));
  EXPECT_FALSE(list.remove(a));
  EXPECT_FALSE(list.set_hidden(a, false));
  // The freed slot is reused under a new version, which is how the old key is told from the new
  // one.
  const DrawKey reused = add(7, 50);
  EXPECT_EQ(reused.slot, a.slot);
  EXPECT_NE(reused.version, a.version);
  EXPECT_FALSE(list.set_z(a, 1)) << "a stale key reaches nothing";
  EXPECT_EQ(list.count(), 6u);
  list.draw_range(context, 0, UINT64_MAX);
  // Entry 7 has taken over the slot of 1 but is drawn after 4, so ties follow insertion order and
  // not slot number.
  EXPECT_EQ(log, (std::vector<int>{5, 2, 6, 4, 7, 3}));
  EXPECT_FALSE(list.remove({0, 1}));
  EXPECT_FALSE(list.remove({99, 1}));
}

TEST(NotificationQueueTest, LinesExpireOneAtATime) {
  NotificationQueue queue(320);
  queue.update(60);
  EXPECT_EQ(queue.timer(), 0) << "nothing shown: the timer stays";
  queue.push("first", 0xffffffffu);
  queue.push("second", 0xffffffffu);
  // At 60 frames a second each update adds 1. A line lasts while the timer is at most 150; the
  // 151st update marks it done and resets the timer, so the second line gets its full time.
  for (int i = 0; i < 150; ++i) queue.update(60);
  EXPECT_FALSE(queue.lines()[0].done);
  EXPECT_DOUBLE_EQ(queue.timer(), 150);
  queue.update(60);
  EXPECT_TRUE(queue.lines()[0].done);
  EXPECT_FALSE(queue.lines()[1].done);
  EXPECT_EQ(queue.timer(), 0);

  // A zero or negative rate advances the timer by 1, as 60 does, instead of dividing by zero or
  // running backwards.
  for (double rate : {0.0, -5.0}) {
    NotificationQueue q(320);
    q.push("x", 0xffffffffu);
    q.update(rate);
    EXPECT_EQ(q.timer(), 1) << rate;
  }
  NotificationQueue half(320);
  half.push("x", 0xffffffffu);
  // The step is 60 / rate, so lines last equally long at any frame rate: at 30 each update counts
  // for 2.
  half.update(30);
  EXPECT_EQ(half.timer(), 2);
}

TEST(NotificationQueueTest, RepeatsAndTheRing) {
  NotificationQueue queue(320);
  queue.push("Saved", 0xffffffffu);
  queue.push("Saved", 0xffffffffu);
  queue.push("Saved", 0xffffffffu);
  ASSERT_EQ(queue.lines().size(), 1u);
  // `repeat` counts the pushes after the first, so three pushes give 2 and are drawn as [3x]. Both
  // text and colour must match, as the red push below starts a line of its own.
  EXPECT_EQ(queue.lines()[0].repeat, 2u);
  queue.push("Saved", 0xff0000ffu);
  EXPECT_EQ(queue.lines().size(), 2u);

  // "Saved [3x]" is drawn like a line of that text.
  NotificationQueue repeated(64);
  repeated.push("Saved", 0xffffffffu);
  repeated.push("Saved", 0xffffffffu);
  repeated.push("Saved", 0xffffffffu);
  NotificationQueue spelled(64);
  spelled.push("Saved [3x]", 0xffffffffu);
  auto a = Bitmap::create(64, 20, false);
  auto b = Bitmap::create(64, 20, false);
  repeated.draw(*a);
  spelled.draw(*b);
  EXPECT_TRUE(std::equal(a->pixels().begin(), a->pixels().end(), b->pixels().begin()));

  // An expired line does not take repeats.
  NotificationQueue expired(320);
  expired.push("x", 0xffffffffu);
  // 151 updates are just enough to expire one line at 60 frames a second.
  for (int i = 0; i < 151; ++i) expired.update(60);
  expired.push("x", 0xffffffffu);
  EXPECT_EQ(expired.lines().size(), 2u);

  NotificationQueue ring(320);
  for (int i = 0; i < 70; ++i) ring.push("line " + std::to_string(i), 0xffffffffu);
  EXPECT_EQ(ring.lines().size(), 64u);
  EXPECT_EQ(ring.lines().front().text, "line 6");
}

TEST(NotificationQueueTest, TenLinesFitTheLayer) {
  GraphicsContext context(320, 240);
  for (int i = 0; i < 12; ++i) context.notifications.push("line " + std::to_string(i), 0xffffffffu);
  context.render_frame();
  // Lines are 12 pixels high, so the tenth fills rows 108 to 119, the last of the 120-pixel layer.
  EXPECT_FALSE(all_black(context.frame, {0, 108, 320, 12}));
  EXPECT_TRUE(all_black(context.frame, {0, 120, 320, 120})) << "lines past the tenth wait";
  // Expired lines are drawn again when asked for.
  for (int i = 0; i < 151 * 12; ++i) context.notifications.update(60);
  // render_frame draws over what the frame already holds. Resizing, even to the same size, gives a
  // black frame, so any pixel seen afterwards was newly drawn.
  context.resize(320, 240);
  context.render_frame();
  EXPECT_TRUE(all_black(context.frame, {0, 0, 320, 240}));
  context.notifications.set_show_done(true);
  context.render_frame();
  EXPECT_FALSE(all_black(context.frame, {0, 0, 320, 12}));
}

// Whether a white frame shows a drawing exactly in the box: white all
// around it, and not at the box's corners.
bool only_box_drawn(const Bitmap& frame, PixelRect box) {
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.height()); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.width()); ++x) {
      const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      if (!inside && frame.pixel(x, y) != 0xffffffffu) return false;
    }
  }
  // Two opposite corners are enough to fix the extent: a smaller box would leave at least one of
  // them white.
  return frame.pixel(box.x, box.y) != 0xffffffffu &&
         frame.pixel(box.x + box.width - 1, box.y + box.height - 1) != 0xffffffffu;
}

void whiten(Bitmap& frame) { std::fill(frame.pixels().begin(), frame.pixels().end(), 0xffffffffu); }

TEST(FpsOverlayTest, BitmapsSizesAndPlaces) {
  GraphicsContext context(320, 240);
  context.fps_overlay.visible = true;
  // Must come before render_frame, which leaves the rest of the frame untouched; only_box_drawn
  // relies on white all around the box.
  whiten(context.frame);
  context.render_frame();
  // "FPS: 60" measures 42 x 12: a 43 x 11 box at (1, 2).
  ASSERT_TRUE(context.fps_overlay.text_bitmap);
  EXPECT_EQ(context.fps_overlay.text_rect, (PixelRect{0, 0, 43, 11}));
  EXPECT_TRUE(only_box_drawn(context.frame, {1, 2, 43, 11}));

  // Holding the bitmap keeps its address from being reused, so equal pointers prove that no new
  // one was made.
  const std::shared_ptr<Bitmap> made = context.fps_overlay.text_bitmap;
  context.render_frame();
  EXPECT_EQ(context.fps_overlay.text_bitmap, made) << "rendered again only when dirty";
  context.fps_overlay.text = "FPS: 59 | TPS: 30";
  // Assigning the text does not refresh an existing bitmap; the flag has to be set as well.
  context.fps_overlay.text_dirty = true;
  context.render_frame();
  // The width is 6 pixels a character plus 1: 17 characters give 103, as the 7 of "FPS: 60" give
  // 43.
  EXPECT_EQ(context.fps_overlay.text_rect, (PixelRect{0, 0, 17 * 6 + 1, 11}));

  // The speed text: none at 1, at the top right from 2 on, also hidden.
  GraphicsContext fast(320, 240);
  whiten(fast.frame);
  fast.render_frame();
  EXPECT_FALSE(fast.fps_overlay.speed_bitmap);
  // `visible` is left off here, so what appears is the speed text alone.
  fast.fps_overlay.speed = 4;
  fast.render_frame();
  ASSERT_TRUE(fast.fps_overlay.speed_bitmap);
  EXPECT_EQ(fast.fps_overlay.speed_rect, (PixelRect{0, 0, 25, 11}));
  // The box ends one pixel short of the right edge: 320 - 25 - 1 = 294, the same margin as the
  // frame-rate text has on the left.
  EXPECT_TRUE(only_box_drawn(fast.frame, {294, 2, 25, 11}));
}

TEST(GraphicsContextGoldenTest, NotificationsAndFrameRate) {
  GraphicsContext context(320, 240);
  context.notifications.push("Game saved to slot 3", 0xffffffffu);
  context.notifications.push("Screenshot written", 0xff40e0ffu);
  context.notifications.push("Screenshot written", 0xff40e0ffu);
  context.notifications.push("Missing: Music/Town\nsecond line", 0xff8080ffu);
  // One update moves the timer to 1, far from expiry, so every line is still shown.
  context.notifications.update(60);
  context.fps_overlay.visible = true;
  context.fps_overlay.text = "FPS: 59 | TPS: 30";
  context.fps_overlay.speed = 4;
  const auto backdrop = test::showcase_pattern();
  // The backdrop has to be drawn first, as render_frame puts the texts on top of it. Its varied
  // colours let the golden show how the text boxes blend.
  blit_tiled(context.frame, 0, 0, {0, 0, 32, 32}, *backdrop, {0, 0, 320, 240}, kFullOpacity, BlitMode::Normal);
  context.render_frame();
  EXPECT_TRUE(test::matches_golden_image("gfx", "NotificationsAndFrameRate", 320, 240, context.frame.pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
