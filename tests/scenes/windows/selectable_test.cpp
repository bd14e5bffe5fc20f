/*
 * Covers the list windows: cursor movement and scrolling in SelectableWindow, sizing and redrawing
 * in CommandWindow, and text caching and the marquee in HelpWindow. The tests set fields such as
 * the index or the item count directly, call update_cursor_rect() or refresh() to bring the window
 * into line, and then feed button states through update(). A move shows in the index, the cursor
 * rectangle, the return value and the recorded sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scene_game.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
using test::SceneGame;

// One button state for one update, with the index and sound it should lead to.
struct MoveCase {
  const char* name;
  std::int32_t items;
  std::int32_t columns;
  std::int32_t index;
  std::vector<InputButton> buttons;
  bool fresh;  // triggered, else only repeated
  bool wrap_on_repeat;
  std::int32_t want_index;
  bool want_sound;
};

TEST(SelectableWindowTest, CursorMovesAsTheButtonsAsk) {
  // An 80-pixel window shows 4 rows, so a page is 4 items: 5 goes up to 1, and 8 goes down to 12,
  // cut to the last item, 9. With two columns, down from 3 would reach 5, which is not among 5
  // items, so the cursor stays and is silent.
  const std::vector<MoveCase> cases = {
      {"one column wraps down", 5, 1, 4, {InputButton::DOWN}, true, true, 0, true},
      {"two columns last row stays", 5, 2, 3, {InputButton::DOWN}, true, true, 3, false},
      {"two columns up a row", 5, 2, 4, {InputButton::UP}, true, true, 2, true},
      {"two columns first row stays", 5, 2, 1, {InputButton::UP}, true, true, 1, false},
      {"two columns ignore pages", 5, 2, 1, {InputButton::PAGE_DOWN}, false, true, 1, false},
      {"right to the next row", 5, 2, 1, {InputButton::RIGHT}, false, true, 2, true},
      {"left back", 5, 2, 2, {InputButton::LEFT}, false, true, 1, true},
      {"held up without wrap", 5, 1, 0, {InputButton::UP}, false, false, 0, false},
      {"fresh up wraps anyway", 5, 1, 0, {InputButton::UP}, true, false, 4, true},
      {"page down stops at the end", 10, 1, 8, {InputButton::PAGE_DOWN}, false, true, 9, true},
      {"page up", 10, 1, 5, {InputButton::PAGE_UP}, false, true, 1, true},
      {"one column ignores right", 5, 1, 2, {InputButton::RIGHT}, false, true, 2, false},
      {"scroll wheel down", 5, 1, 0, {InputButton::SCROLL_DOWN}, true, true, 1, true},
  };
  for (const MoveCase& c : cases) {
    // A new game for each case keeps the sound count starting from zero.
    SceneGame game;
    SelectableWindow w = SelectableWindow::make(0, 0, 320, 80);
    w.item_count = c.items;
    w.columns = c.columns;
    w.index = c.index;
    w.wrap_on_repeat = c.wrap_on_repeat;
    w.update_cursor_rect();
    game.input.triggered.fill(0);
    game.input.repeated.fill(0);
    for (InputButton b : c.buttons) {
      // A fresh press sets both states, a held one only the repeat. That difference decides the
      // wrap when wrap_on_repeat is off.
      game.input.repeated[runtime::InputState::index(b)] = 1;
      if (c.fresh) game.input.triggered[runtime::InputState::index(b)] = 1;
    }
    EXPECT_EQ(w.update(game), c.want_index != c.index) << c.name;
    EXPECT_EQ(w.index, c.want_index) << c.name;
    EXPECT_EQ(game.sounds().size(), c.want_sound ? 1u : 0u) << c.name;
  }
}

TEST(SelectableWindowTest, OneRowDownScrollsSmoothlyOverFourFrames) {
  SceneGame game;
  SelectableWindow w = SelectableWindow::make(0, 0, 160, 80);  // 4 rows of 16
  w.item_count = 10;
  w.index = 3;
  w.update_cursor_rect();
  // The fourth row starts at 3 * 16 = 48. The cursor reaches 4 pixels past the 144-pixel inner
  // width on both sides, hence -4 and 152.
  EXPECT_EQ(w.cursor_rect, (gfx::PixelRect{-4, 48, 152, 16}));

  game.press({InputButton::DOWN});
  EXPECT_TRUE(w.update(game));
  EXPECT_EQ(w.index, 4);
  EXPECT_EQ(w.scroll_dir, 1);
  // Released so that the next updates only scroll and do not move the index again.
  game.release();
  std::vector<std::int32_t> oys;
  for (int i = 0; i < 4; ++i) {
    w.update(game);
    oys.push_back(w.oy);
  }
  EXPECT_EQ(oys, (std::vector<std::int32_t>{4, 8, 12, 16}));
  EXPECT_EQ(w.scroll_dir, 0);
  // Item 4 lies at 64 in the list, and after scrolling one 16-pixel row it is back at 48, the
  // bottom row in view. Items remain above and below, so both arrows show.
  EXPECT_EQ(w.cursor_rect, (gfx::PixelRect{-4, 48, 152, 16}));
  EXPECT_TRUE(w.up_arrow);
  EXPECT_TRUE(w.down_arrow);
  // The arrows blink: hidden for 20 of every 40 frames.
  for (int i = 0; i < 20; ++i) w.update(game);
  EXPECT_FALSE(w.up_arrow);
}

TEST(SelectableWindowTest, CursorRectangleOfTwoColumnsAndNoCursor) {
  SelectableWindow w = SelectableWindow::make(0, 0, 320, 80);
  w.columns = 2;
  w.item_count = 4;
  w.index = 0;
  w.update_cursor_rect();
  EXPECT_EQ(w.cursor_rect, (gfx::PixelRect{-4, 0, 152, 16}));
  // Cleared by hand so that the last check proves that removing the cursor marks it as changed.
  w.cursor_dirty = false;
  w.index = -1;
  w.update_cursor_rect();
  EXPECT_EQ(w.cursor_rect, (gfx::PixelRect{0, 0, 0, 0}));
  EXPECT_TRUE(w.cursor_dirty);
}

TEST(CommandWindowTest, SizesFromItsCommandsAndGreysDisabledOnes) {
  SceneGame game;
  // The two -1 arguments let the commands set the size: "Continue" is 8 glyphs of 6 pixels, 48,
  // and the two rows take 16 each, with 16 added both ways for the borders.
  CommandWindow w = CommandWindow::make(game, {"New", "Continue"}, -1, -1);
  EXPECT_EQ(w.width, 48 + 16);
  EXPECT_EQ(w.height, 2 * 16 + 16);
  EXPECT_EQ(w.index, 0);
  ASSERT_EQ(w.glyph_runs.size(), 2u);
  EXPECT_EQ(w.glyph_runs[1].text, "Continue");
  EXPECT_EQ(w.glyph_runs[1].clusters[0].y, 18.0f);
  w.enabled[1] = false;
  // Changing the flag alone redraws nothing. The refresh replaces the old runs instead of adding
  // to them, so the count stays at 2.
  w.refresh(game);
  EXPECT_EQ(w.glyph_runs.size(), 2u);
  w.set_commands(game, {});
  // An empty list has no item to select, so the index drops to -1.
  EXPECT_EQ(w.index, -1);
  EXPECT_TRUE(w.glyph_runs.empty());
}

TEST(HelpWindowTest, SameTextDrawsOnceAndTheMarqueeWraps) {
  SceneGame game;
  HelpWindow w = HelpWindow::make(0, 0, 320, 32);
  w.set_text(game, "Potion");
  ASSERT_EQ(w.glyph_runs.size(), 1u);
  w.glyph_runs.clear();  // a second drawing would record a run again
  w.set_text(game, "Potion");
  EXPECT_TRUE(w.glyph_runs.empty());
  // The call below asks for text that is not centred, so this difference alone forces a redraw
  // although the text is the same, and the flag is reset.
  w.centred = true;
  w.set_text(game, "Potion");
  EXPECT_EQ(w.glyph_runs.size(), 1u);
  EXPECT_FALSE(w.centred);

  w.marquee = 2;
  w.text_width = 400;
  std::vector<std::int32_t> scrolls;
  for (int i = 0; i < 4; ++i) {
    w.update(game);
    scrolls.push_back(w.scroll);
  }
  // With a marquee of 2 the text moves one pixel on every second update.
  EXPECT_EQ(scrolls, (std::vector<std::int32_t>{0, 1, 1, 2}));
  // The next step reaches 432, which is the text width of 400 plus a gap of 32, and starts again
  // at 0. The frame count of 1 makes the coming update one that moves.
  w.scroll = 431;
  w.frame_count = 1;
  w.update(game);
  EXPECT_EQ(w.scroll, 0);
}

}  // namespace
}  // namespace corvalen::scenes
