/*
 * Exercises scene windows end to end: each test builds a game, changes a window or the game's
 * state, and reads back pixels, text runs or counters. Text goes through draw_text, which fills
 * both the contents bitmap and the glyph runs, and publishing later turns those runs into layout
 * blocks. System graphics and frame settings come from the game, so most tests change game state
 * first and then call update to let the window pick it up. The image tests write small PNG files
 * to a temporary folder and point the game's file view at it before anything is loaded from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/window/window_skin.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/fade_in.hpp"
#include "scenes/scene_game.hpp"
#include "scenes/windows/base.hpp"
#include "scenes/windows/system_sound.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/png.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

using test::SceneGame;

// Counts the pixels that are not fully transparent in columns x0 up to but not including x1, over
// the whole height, so neighbouring ranges such as 0 to 12 and 12 to 24 share no pixel.
std::size_t opaque_pixels(const gfx::Bitmap& bitmap, std::int32_t x0, std::int32_t x1) {
  std::size_t n = 0;
  for (std::uint32_t y = 0; y < bitmap.height(); ++y)
    for (std::int32_t x = x0; x < x1; ++x) n += gfx::alpha(bitmap.pixel(x, y)) != 0;
  return n;
}

// Follows one window from no contents at all to drawn and partly cleared text, checking the bitmap
// and the recorded runs separately because they can change independently.
TEST(WindowTextTest, DrawingRecordsRunsAndClearingForgetsThem) {
  SceneGame game;
  Window window = Window::with_system_graphic(game, 0, 0, 100, 50);
  EXPECT_FALSE(window.contents);

  // Empty text must return before any bitmap is made, which is why contents is still null
  // afterwards.
  EXPECT_EQ(window.draw_text(game, 0, 0, 0, ""), (gfx::DrawnSize{0, 0}));
  EXPECT_TRUE(window.glyph_runs.empty());
  EXPECT_FALSE(window.contents);

  // ExFont glyphs draw but add no text.
  EXPECT_GT(window.draw_text(game, 0, 0, 0, "$A$B").width, 0);
  EXPECT_TRUE(window.glyph_runs.empty());
  ASSERT_TRUE(window.contents);
  // The contents are made by the first real draw and leave 8 pixels of border on each side: 100 -
  // 16 = 84 wide and 50 - 16 = 34 high.
  EXPECT_EQ(window.contents->width(), 84u);
  EXPECT_EQ(window.contents->height(), 34u);
  EXPECT_GT(opaque_pixels(*window.contents, 0, 24), 0u);

  window.clear_contents();
  const gfx::DrawnSize size = window.draw_text(game, 0, 16, 0, "abcd");
  // Four half-width letters of 6 pixels each give 24, so the third cluster, at text offset 2,
  // starts at x = 12.
  EXPECT_EQ(size.width, 24);
  ASSERT_EQ(window.glyph_runs.size(), 1u);
  EXPECT_EQ(window.glyph_runs[0].text, "abcd");
  ASSERT_EQ(window.glyph_runs[0].clusters.size(), 4u);
  EXPECT_EQ(window.glyph_runs[0].clusters[2].s, 2u);
  EXPECT_EQ(window.glyph_runs[0].clusters[2].x, 12.0f);

  // Clearing the left half drops the whole run while the right half stays.
  window.clear_rect({0, 16, 12, 16});
  EXPECT_TRUE(window.glyph_runs.empty());
  EXPECT_EQ(opaque_pixels(*window.contents, 0, 12), 0u);
  EXPECT_GT(opaque_pixels(*window.contents, 12, 24), 0u);
}

// A list refreshed at its size: what the window then shows is what a new
// window shows, and a copy that shared the old contents keeps them.
TEST(WindowTest, ContentsMadeAgainAtTheirSizeDrawAsNewOnesAndSpareSharedCopies) {
  SceneGame game;
  Window window = Window::with_system_graphic(game, 0, 0, 100, 50);
  // Copied while the window still has no contents, so the two share no bitmap and fresh can serve
  // as the reference.
  Window fresh = window;
  fresh.create_contents(84, 34);
  // Draws into a new frame each time and returns the pixels by value, so results can be compared
  // after the window has changed again.
  const auto drawn = [](Window& w) {
    auto frame = gfx::Bitmap::create(100, 50, false);
    gfx::draw_window_skin(w, *frame);
    return std::vector<gfx::Pixel>(frame->pixels().begin(), frame->pixels().end());
  };
  const std::vector<gfx::Pixel> empty = drawn(fresh);
  // The same text at the same place as in the refresh loop below, otherwise the frames could not
  // match.
  fresh.draw_text(game, 0, 16, 0, "xy");
  const std::vector<gfx::Pixel> with_text = drawn(fresh);

  window.draw_text(game, 0, 0, 0, "abcd");
  const Window copy = window;
  // Guards the comparisons below: if the text did not show in the frame, a refresh that failed to
  // clear it would go unnoticed.
  ASSERT_NE(drawn(window), empty);
  // The first refresh meets contents the copy shares, the second its own;
  // each is drawn before and after the text goes in.
  for (int refresh = 0; refresh < 2; ++refresh) {
    window.create_contents(84, 34);
    EXPECT_TRUE(window.glyph_runs.empty());
    EXPECT_EQ(drawn(window), empty) << refresh;
    window.draw_text(game, 0, 16, 0, "xy");
    EXPECT_EQ(drawn(window), with_text) << refresh;
  }
  EXPECT_TRUE(window.contents->transparent());
  // Text covers only part of the bitmap, so its alpha must be classed as mixed again after the
  // refresh and not keep the class of an empty one.
  EXPECT_EQ(window.contents->alpha_class(), gfx::AlphaClass::Mixed);

  // The copy was taken before the refreshes, so it must still hold its own run and the old pixels
  // although the window has since cleared and redrawn twice.
  ASSERT_EQ(copy.glyph_runs.size(), 1u);
  EXPECT_EQ(copy.glyph_runs[0].text, "abcd");
  EXPECT_GT(opaque_pixels(*copy.contents, 0, 24), 0u);
}

// Covers the size of the contents at the small end and the choice between a stretched and a tiled
// background, first from the database and then from the saved system.
TEST(WindowTest, ContentsFrameSettingAndFace) {
  SceneGame game;
  EXPECT_EQ(Window::make(0, 0, 16, 16).contents->width(), 0u);
  // Only the border comes off, 40 - 16 = 24, even though the width of 10 is smaller than the
  // border itself.
  EXPECT_EQ(Window::make(0, 0, 10, 40).contents->height(), 24u);

  struct Case {
    std::int32_t setting;
    bool stretch;
  };
  // Settings 1 and 2 turn stretching off, while 0 and the further value 3 leave it on.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}}) {
    game.database.system.message_stretch = c.setting;
    Window window = Window::make(0, 0, 64, 64);
    // Window::make is given no game, so the database setting can reach the window only through
    // update.
    window.update(game);
    EXPECT_EQ(window.stretch, c.stretch) << c.setting;
    EXPECT_TRUE(window.system_graphic);
  }
  // A saved System graphic brings its own frame setting.
  game.system.graphics_name = "missing";
  // The two settings disagree on purpose: the saved 1 must win over the database's 0, which would
  // stretch.
  game.system.message_stretch = 1;
  game.database.system.message_stretch = 0;
  Window saved = Window::with_system_graphic(game, 0, 0, 64, 64);
  EXPECT_FALSE(saved.stretch);
  // No such image exists here, so the window shows the built-in graphic, yet the game still
  // records the requested name as the current one.
  EXPECT_EQ(saved.system_graphic, game.graphics.image_cache.system_graphic());
  EXPECT_EQ(game.graphics.current_system_graphic, "missing");
}

// A window takes the System graphic the game names when it loads, at its
// next update, redraws its skin with it and sets the frame's background
// from it; without a name it goes back to the built-in one.
TEST(WindowTest, UpdateFollowsTheNamedSystemGraphic) {
  SceneGame game;
  corvalen::test::TempDir dir;
  std::vector<std::uint32_t> pixels(160 * 80, 0xFF000000);
  // Column 0 of row 32 is the only pixel that is not black, so the background colour checked below
  // can have come from nowhere else.
  pixels[32 * 160] = 0xFF204060;
  const auto png = corvalen::test::encode_png(corvalen::test::rgba_png(160, 80, pixels)).value();
  dir.write("game/System/skin.png", std::string(png.begin(), png.end()));
  game.record().file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + (dir / "game"));
  Window window = Window::make(0, 0, 64, 64);
  // Without a name the first update settles on the built-in graphic, which is kept to compare with
  // later.
  window.update(game);
  const std::shared_ptr<gfx::Bitmap> builtin = game.graphics.image_cache.system_graphic();
  ASSERT_EQ(window.system_graphic, builtin);

  game.system.graphics_name = "skin";
  // Reset by hand so that a true value afterwards can only come from the update that changes the
  // graphic.
  window.skin_dirty = false;
  window.update(game);
  ASSERT_TRUE(window.system_graphic);
  EXPECT_NE(window.system_graphic, builtin);
  EXPECT_EQ(window.system_graphic->pixel(0, 32), 0xFF204060u);
  EXPECT_TRUE(window.skin_dirty);
  EXPECT_EQ(game.graphics.background_colour, 0xFF204060u);
  EXPECT_EQ(game.graphics.current_system_graphic, "skin");
  // The same graphic again leaves the skin as drawn.
  window.skin_dirty = false;
  window.update(game);
  EXPECT_FALSE(window.skin_dirty);

  // Clearing the name counts as a change too: the built-in graphic returns and the skin has to be
  // drawn again.
  game.system.graphics_name.clear();
  window.update(game);
  EXPECT_EQ(window.system_graphic, builtin);
  EXPECT_TRUE(window.skin_dirty);
}

// A 192 by 96 sheet holds four 48 pixel faces per row, so index 5 is column 5 % 4 = 1 and row 5 /
// 4 = 1, the square starting at (48, 48). Only that square is coloured, so any other cell would
// draw black.
TEST(WindowTest, FaceIndexFivePicksTheSecondRowSecondColumn) {
  SceneGame game;
  corvalen::test::TempDir dir;
  std::vector<std::uint32_t> pixels(192 * 96, 0xFF000000);
  for (std::uint32_t y = 48; y < 96; ++y)
    for (std::uint32_t x = 48; x < 96; ++x) pixels[y * 192 + x] = 0xFF0000FF;
  const auto png = corvalen::test::encode_png(corvalen::test::rgba_png(192, 96, pixels)).value();
  dir.write("game/FaceSet/faces.png", std::string(png.begin(), png.end()));
  game.record().file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + (dir / "game"));
  Window window = Window::make(0, 0, 80, 80);
  window.draw_face(game, "faces", 5, 0, 0, false);
  EXPECT_EQ(window.contents->pixel(10, 10), 0xFF0000FFu);
  // A face that cannot be found leaves the contents as they were, so the pixel of the previous
  // face is still there.
  window.draw_face(game, "absent", 0, 0, 0, false);
  EXPECT_EQ(window.contents->pixel(10, 10), 0xFF0000FFu);

  // An actor without a face of its own shows its database actor's.
  lcf::Actor record;
  record.id = 1;
  record.face_name = "faces";
  record.face_index = 5;
  game.database.actors.push_back(record);
  runtime::GameActor actor;
  actor.saved.id = 1;
  Window actor_window = Window::make(0, 0, 80, 80);
  actor_window.draw_actor_face(game, actor, 0, 0);
  EXPECT_EQ(actor_window.contents->pixel(10, 10), 0xFF0000FFu);
  // Once the actor has a face name of its own, the saved index goes with it: index 0 is a black
  // cell, and it replaces the coloured one drawn before.
  actor.saved.face_name = "faces";
  actor.saved.face_id = 0;
  actor_window.draw_actor_face(game, actor, 0, 0);
  EXPECT_EQ(actor_window.contents->pixel(10, 10), 0xFF000000u);
}

// Steps the per-frame state through update: sliding, the cursor counter and closing, each on its
// own window so that they do not disturb each other.
TEST(WindowTest, AnimationsAndCounters) {
  SceneGame game;
  Window window = Window::make(0, 0, 64, 64);
  window.move_duration = 4;
  window.move_to_x = 10;
  std::vector<std::int32_t> xs;
  for (int i = 0; i < 5; ++i) {
    window.update(game);
    xs.push_back(window.x);
  }
  // The position follows 10 * n / 4 rounded down, giving 2, 5, 7 and 10. It is not built up from
  // the rounded positions, and a fifth update must not move it past the target.
  EXPECT_EQ(xs, (std::vector<std::int32_t>{2, 5, 7, 10, 10}));

  Window counter = Window::make(0, 0, 64, 64);
  std::vector<std::int32_t> counts;
  for (int i = 0; i < 22; ++i) {
    counter.update(game);
    counts.push_back(counter.cursor_count);
  }
  // Entry i is taken after i + 1 updates, so the counter reaches 20, returns to 0 on the 21st
  // update and starts again.
  EXPECT_EQ(counts[19], 20);
  EXPECT_EQ(counts[20], 0);
  EXPECT_EQ(counts[21], 1);
  // An inactive window keeps its count, here the 1 left by the 22nd update.
  counter.active = false;
  counter.update(game);
  EXPECT_EQ(counter.cursor_count, 1);

  Window closing = Window::make(0, 0, 64, 64);
  closing.closing = true;
  // Two steps of -16 take the openness from 32 to 16 and then 0, and the window stays visible
  // until the last of them.
  closing.open_frames = 2;
  closing.openness = 32;
  closing.openness_step = -16;
  closing.update(game);
  EXPECT_TRUE(closing.visible);
  closing.update(game);
  EXPECT_FALSE(closing.visible);
  EXPECT_FALSE(closing.closing);
  EXPECT_EQ(closing.openness, 0);
}

// Publishing depends on the opening state and the scroll offset, so one window with two lines is
// published in three different states.
TEST(WindowPublishTest, OnlySettledWindowsPublishClustersInView) {
  SceneGame game;
  Window window = Window::make(10, 20, 100, 48);
  window.draw_text(game, 0, 0, 0, "ab");
  window.draw_text(game, 0, 16, 0, "cd");
  std::vector<gfx::TextLayoutBlock> blocks;

  // While opening frames remain, the window is still animating and must publish nothing.
  window.open_frames = 3;
  window.publish_text_layout(blocks, "ui-0", gfx::TextLayoutRole::Ui);
  EXPECT_TRUE(blocks.empty());

  window.open_frames = 0;
  window.oy = 16;  // the first line scrolled out above
  window.publish_text_layout(blocks, "ui-0", gfx::TextLayoutRole::Ui);
  ASSERT_EQ(blocks.size(), 1u);
  // The text keeps both lines while the clusters cover only the visible one, so offsets still
  // count from the start of the whole text: c comes after a, b and the line break, at 3.
  EXPECT_EQ(blocks[0].utf8_text, "ab\ncd");
  ASSERT_EQ(blocks[0].clusters.size(), 2u);
  EXPECT_EQ(blocks[0].clusters[0].s, 3u);
  // Window position plus the 8 pixel border gives 10 + 8 = 18 across; down it is 20 + 8 + 16 for
  // the second line less 16 scrolled, which is 28.
  EXPECT_EQ(blocks[0].clusters[0].x, 18.0f);
  EXPECT_EQ(blocks[0].clusters[0].y, 28.0f);

  // Emptied first so that the check below speaks only of this call, where both lines are scrolled
  // out and no block may remain.
  blocks.clear();
  window.oy = 64;
  window.publish_text_layout(blocks, "ui-0", gfx::TextLayoutRole::Ui);
  EXPECT_TRUE(blocks.empty());
}

// The first call plays the database's sound and the second the saved one, while the number 12 adds
// nothing to the list.
TEST(SystemSoundTest, SavedSoundReplacesTheDatabasesAndFadeStartsATransition) {
  SceneGame game;
  play_system_se(game, kDecisionSe);
  game.system.decision_se.name = "saved";
  play_system_se(game, kDecisionSe);
  play_system_se(game, 12);
  EXPECT_EQ(game.sounds(), (std::vector<std::string>{"decision", "saved"}));

  fade_in_from_black(game.graphics);
  EXPECT_TRUE(game.graphics.transition.running());
}

}  // namespace
}  // namespace corvalen::scenes
