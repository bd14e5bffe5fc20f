// The battle's status window with its 2003 gauges, and its message log.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "battle/windows/battle_message_window.hpp"
#include "battle/windows/battle_status_window.hpp"
#include "battle/field_test_support.hpp"
#include "gfx/window/window_skin.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/input/input_keys.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle::testing {
namespace {

using runtime::InputButton;
namespace flags = lcf::engine_flags;

class BattleWindowsTest : public FieldTest {
 protected:
  // The tests look up drawn text by these exact strings through run_of(), so they must match what
  // the window is expected to draw.
  BattleWindowsTest() {
    lcf::Terms& terms = game.database.terms;
    terms.hp_short = "HP";
    terms.sp_short = "SP";
    terms.normal_status = "Normal";
  }

  // An argument left out goes back to 0, so each call sets the whole layout and nothing stays from
  // the call before.
  void layout(std::int32_t type, std::int32_t transparency = 0, std::int32_t window_size = 0) {
    lcf::BattleCommands& commands = game.database.battlecommands;
    commands.battle_type = type;
    commands.transparency = transparency;
    commands.window_size = window_size;
  }

  // The window is built from the game as it stands at the call, so a test changes the party, the
  // flags or the layout first and calls this afterwards.
  BattleStatusWindow status(bool troop_mode = false) {
    return BattleStatusWindow::make(game, 0, 160, 320, 80, troop_mode);
  }

  // No frame loop runs here to renew the input, so both arrays are cleared first; otherwise the
  // buttons of the last press would still count.
  void press(std::initializer_list<InputButton> buttons) {
    game.input.triggered.fill(0);
    game.input.repeated.fill(0);
    for (const InputButton button : buttons) {
      game.input.triggered[runtime::InputState::index(button)] = 1;
      game.input.repeated[runtime::InputState::index(button)] = 1;
    }
  }

  // The first recorded run of `text`.
  static const scenes::GlyphRun* run_of(const scenes::Window& window, std::string_view text) {
    // The result points into the window's own list. It is good only while that window lives and
    // has not been drawn again, so callers keep the window in a variable.
    const auto found = std::ranges::find_if(window.glyph_runs, [&](const scenes::GlyphRun& run) { return run.text == text; });
    return found == window.glyph_runs.end() ? nullptr : &*found;
  }

  std::int32_t max_hp(std::int32_t actor_id) {
    return battler(BattlerRef::actor(actor_id)).max_hp(game.database, game.engine_limits, game.engine_flags);
  }
};

TEST_F(BattleWindowsTest, AtMostFourRowsAndTheSmall2003Window) {
  // Actor 1 is listed twice to get five entries, one more than the window shows.
  game.party.party = {1, 2, 3, 4, 1};
  EXPECT_EQ(status().item_count, 4);

  layout(0, 0, 1);
  const BattleStatusWindow small = status();
  EXPECT_EQ(small.height, 68);
  EXPECT_EQ(small.line_height, 14);
  EXPECT_EQ(small.padding_y, 5);
  EXPECT_EQ(small.gauge_panel_y, 17);
  // The contents lose the padding at the top and at the bottom: 68 - 2 * 5 = 58.
  EXPECT_EQ(small.contents->height(), 58u);
  EXPECT_EQ(small.row_y(1), 15);

  // The small window size is still set in the database, but under the 2000 flags the window keeps
  // the height of 80 it was made with.
  game.engine_flags = flags::kRpg2000;
  EXPECT_EQ(status().height, 80);
}

TEST_F(BattleWindowsTest, TheCursorStopsOnAllowedRowsAndAlwaysClicks) {
  game.party.party = {1, 2, 3};
  BattleStatusWindow window = status();
  window.index = 0;
  // No gauge is full yet, so no row is allowed and the cursor stays where it is. The sound plays
  // all the same.
  window.selection_mode = StatusSelection::GaugeFull;
  press({InputButton::DOWN});
  window.update(game);
  EXPECT_EQ(window.index, 0);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"Cursor.wav"});
  EXPECT_TRUE(game.input.input_polled);

  // Only row 0 is allowed now. Going down from row 1, the cursor passes row 2 and wraps round to
  // row 0.
  actor(1).battler.battle_value = runtime::kAtbGaugeFull;
  window.index = 1;
  press({InputButton::DOWN});
  window.update(game);
  EXPECT_EQ(window.index, 0);

  window.selection_mode = StatusSelection::Any;
  // With both keys down, DOWN wins: from row 0 it gives row 1, where UP would have wrapped to row
  // 2.
  press({InputButton::UP, InputButton::DOWN});
  window.update(game);
  EXPECT_EQ(window.index, 1);
  // LEFT works like UP and takes the cursor from row 1 back to row 0.
  press({InputButton::LEFT});
  window.update(game);
  EXPECT_EQ(window.index, 0);
  EXPECT_EQ(window.cursor_rect, (gfx::PixelRect{0, 0, 312, 16}));

  // Actor 2, in row 1, is the only one meant to be down. UP from row 0 wraps to row 2, finds it
  // not allowed and goes on to row 1.
  actor(2).saved.current_hp = 0;
  window.selection_mode = StatusSelection::Dead;
  press({InputButton::UP});
  window.update(game);
  EXPECT_EQ(window.index, 1);
}

TEST_F(BattleWindowsTest, HpColoursAtTheirBoundaries) {
  layout(0);
  const std::int32_t maximum = max_hp(1);
  // The quarter is an integer division and still belongs to the low colour. With a maximum of 50,
  // 12 HP is drawn in colour 4 and 13 HP in colour 0; 0 HP has colour 5 to itself.
  for (const auto& [hp, colour] : {std::pair{0, 5}, {maximum / 4, 4}, {maximum / 4 + 1, 0}, {maximum, 0}}) {
    actor(1).saved.current_hp = hp;
    const BattleStatusWindow window = status();
    const scenes::GlyphRun* run = run_of(window, std::to_string(hp));
    ASSERT_NE(run, nullptr) << hp;
    EXPECT_EQ(run->colour, colour) << hp;
  }
}

TEST_F(BattleWindowsTest, The2000LayoutMovesItsColumnsForSmallLimits) {
  game.engine_flags = flags::kRpg2000;
  struct Case {
    std::int32_t hp_limit, sp_limit, condition_x, hp_x, sp_x;
  };
  // A four-digit SP limit moves the SP and HP columns 6 pixels left, and a four-digit HP limit
  // moves HP another 6, so HP goes from 142 to 130 when both are large. The condition moves once,
  // from 86 to 80, whether one limit is large or both are.
  for (const Case& c : {Case{999, 999, 86, 142, 202}, Case{999, 9999, 80, 136, 196}, Case{9999, 999, 80, 136, 202},
                        Case{9999, 9999, 80, 130, 196}}) {
    game.database.system.cext_max_actor_hp = c.hp_limit;
    game.database.system.cext_max_actor_sp = c.sp_limit;
    const BattleStatusWindow window = status();
    SCOPED_TRACE(::testing::Message() << c.hp_limit << " " << c.sp_limit);
    for (const auto& [text, x] : {std::pair{"Normal", c.condition_x}, {"HP", c.hp_x}, {"SP", c.sp_x}}) {
      const scenes::GlyphRun* run = run_of(window, text);
      ASSERT_NE(run, nullptr) << text;
      EXPECT_EQ(run->clusters.front().x, static_cast<float>(x)) << text;
    }
  }
}

TEST_F(BattleWindowsTest, GaugeFillsAndDigitsComeFromTheirSystem2Cells) {
  const auto system2 = test::coded_system2();
  BattleStatusWindow window = status();
  const auto at = [&](std::int32_t x, std::int32_t y) { return window.contents->pixel(x, y); };
  // Each cell of the test sheet has a colour of its own, so a single pixel tells which cell it was
  // copied from.
  const gfx::Pixel fill = test::system2_cell_colour(48, 64);
  const gfx::Pixel full = test::system2_cell_colour(64, 64);
  const gfx::Pixel middle = test::system2_cell_colour(16, 64);

  window.clear_contents();
  // The bar is 25 pixels wide and starts at x 16. At 299999 of 300000 the width rounds down to 24,
  // so pixel 39 is filled and pixel 40 still shows the empty middle.
  window.draw_atb_gauge(*system2, 299999, 0, 0, 255);
  EXPECT_EQ(at(16 + 23, 8), fill);
  EXPECT_EQ(at(16 + 24, 8), middle);
  // Drawn over the first gauge without clearing. A full gauge uses another cell for all 25 pixels,
  // and x 41 is the first pixel of the right end.
  window.draw_atb_gauge(*system2, 300000, 0, 0, 255);
  EXPECT_EQ(at(16, 8), full);
  EXPECT_EQ(at(16 + 24, 8), full);
  EXPECT_EQ(at(41, 8), test::system2_cell_colour(32, 64));

  struct Case {
    std::int64_t value;
    std::array<std::int32_t, 4> digits;  // -1: blank
  };
  // The number is right-aligned in four columns with blanks in front. A negative value shows as 0,
  // and a value above 9999 shows as 9999.
  for (const Case& c : {Case{1234, {1, 2, 3, 4}}, Case{56, {-1, -1, 5, 6}}, Case{-3, {-1, -1, -1, 0}},
                        Case{12345, {9, 9, 9, 9}}}) {
    window.clear_contents();
    window.draw_gauge_number(*system2, c.value, 0, 20);
    for (std::int32_t column = 0; column < 4; ++column) {
      const std::int32_t digit = c.digits[static_cast<std::size_t>(column)];
      // Columns and digit cells are both 8 pixels wide, so digit 3 comes from x 24 in the row at y
      // 80. A blank column stays fully clear, which reads as 0.
      EXPECT_EQ(at(8 * column + 1, 20 + 13), digit < 0 ? 0u : test::system2_cell_colour(8 * digit, 80))
          << c.value << " column " << column;
    }
  }
}

TEST_F(BattleWindowsTest, StatusWindowLayouts) {
  game.party.party = {1, 2, 4};
  // The values put different looks in one picture: low HP with a half gauge, no HP with a full
  // gauge, and a gauge one short of full. The enemy's gauge is for the window in troop mode.
  actor(1).saved.current_hp = max_hp(1) / 4;
  actor(1).battler.battle_value = 150000;
  actor(2).saved.current_hp = 0;
  actor(2).battler.battle_value = runtime::kAtbGaugeFull;
  actor(4).battler.battle_value = 299999;
  enemy(1).battler.battle_value = 200000;

  auto canvas = gfx::Bitmap::create_filled(320, 480, gfx::rgba(0, 0, 0, 255));
  // Takes the window by value because it moves it to its slot. Six slots of 80 pixels fill the
  // canvas height of 480.
  const auto show = [&](BattleStatusWindow window, std::int32_t slot) {
    window.y = 80 * slot;
    gfx::draw_window_skin(window, *canvas);
  };
  game.engine_flags = flags::kRpg2000;
  show(status(), 0);
  game.engine_flags = flags::kRpg2003;
  layout(0);
  show(status(), 1);
  layout(1);
  show(status(), 2);
  layout(1, 1);
  BattleStatusWindow selected = status();
  selected.index = 1;
  // make() drew the window before the index was set, so it has to be drawn again to show the
  // selection.
  selected.refresh(game);
  show(selected, 3);
  layout(2);
  show(status(), 4);
  layout(0);
  show(status(true), 5);
  EXPECT_TRUE(matches_golden("BattleStatusWindowLayouts", *canvas));
}

// The battle refreshes the window every frame: it draws only when what it
// shows changed, and then shows what a new window would.
TEST_F(BattleWindowsTest, ARefreshDrawsOnlyWhenWhatItShowsChanged) {
  game.engine_flags = flags::kRpg2003;
  game.party.party = {1, 2};
  actor(1).battler.battle_value = 0;
  layout(1, 1);
  BattleStatusWindow window = status();
  window.index = 0;
  window.refresh(game);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool draws;
  };
  // The cases run in this order on one window, each on top of the changes before it. Moving one
  // can change what the others expect: the last selection case hides nothing only because the
  // layout was switched just before. For the gauge, a pixel is 300000 / 25 = 12000, so 11999 still
  // draws nothing new.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a gauge within its pixel", [&] { actor(1).battler.battle_value = runtime::kAtbGaugeFull / 25 - 1; }, false},
      {"a gauge by a pixel", [&] { actor(1).battler.battle_value = runtime::kAtbGaugeFull / 25; }, true},
      {"a full gauge", [&] { actor(1).battler.battle_value = runtime::kAtbGaugeFull; }, true},
      {"HP", [&] { actor(2).saved.current_hp -= 1; }, true},
      {"SP", [&] { actor(2).saved.current_sp += 1; }, true},
      {"a state", [&] { actor(2).saved.status = {0, 1}; }, true},
      {"a name", [&] { actor(2).saved.name = "Zed"; }, true},
      {"the selection, which hides its gauge", [&] { window.index = 1; }, true},
      {"the layout", [&] { layout(0); }, true},
      {"the selection, where it hides nothing", [&] { window.index = 0; }, false},
      {"the contents, drawn over by another", [&] { window.clear_contents(); }, true},
  };
  for (const Case& c : cases) {
    // The stamp is taken before the change, so clearing the contents already moves it in the last
    // case. There it is the pixel comparison that shows the window was drawn again.
    const gfx::ChangeStamp before = window.contents->change_stamp();
    c.change();
    window.refresh(game);
    EXPECT_EQ(window.contents->change_stamp() != before, c.draws) << c.what;
    BattleStatusWindow fresh = status();
    // The new window needs the same selection and a refresh of its own, or the two pictures would
    // differ for that reason alone.
    fresh.index = window.index;
    fresh.refresh(game);
    // Read through const: a writable access counts as a change.
    const gfx::Bitmap& shown = *window.contents;
    EXPECT_TRUE(std::ranges::equal(shown.pixels(), std::as_const(*fresh.contents).pixels())) << c.what;
  }
}

TEST_F(BattleWindowsTest, MessageLogWrapsEnglishLines) {
  game.engine_flags = flags::kRpg2000 | flags::kUpdatedRelease | flags::kEnglishRelease;
  BattleMessageWindow log = BattleMessageWindow::make(game, 0, 0, 200, 80);
  log.push_text("Alex attacks the slime with a mighty blow\nNoSpacesInThisVeryLongLineAtAll", game);
  // The control character after %S does not reach the stored line, which reads "Slime is down".
  log.push_message("%S\x01 is down", "Slime", game);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Alex attacks the slime with a", "mighty blow",
                                                 "NoSpacesInThisVeryLongLineAtAll", "Slime is down"}));
  // Pushing text only marks the log; refresh() draws it and clears the mark.
  EXPECT_TRUE(log.needs_refresh);
  log.refresh(game);
  EXPECT_FALSE(log.needs_refresh);

  auto canvas = gfx::Bitmap::create_filled(320, 80, gfx::rgba(0, 0, 0, 255));
  // Scrolls by one line, so the picture starts at "mighty blow".
  log.first_line = 1;
  log.refresh(game);
  gfx::draw_window_skin(log, *canvas);
  EXPECT_TRUE(matches_golden("BattleMessageLogWrapped", *canvas));

  // Concatenation style keeps a line whole.
  game.engine_flags = flags::kRpg2000;
  // Emptied so that the count below covers only the new line, a text that was wrapped into two
  // lines above.
  log.lines.clear();
  log.push_line("Alex attacks the slime with a mighty blow", game);
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace corvalen::battle::testing
