/*
 * Drives a MessageWindow one update at a time and checks its placement, choices, number input,
 * closing, gold window, fast-forward and published text. A test sets up the shared SceneGame,
 * posts a message to game.message, and the window picks it up in its next update. Answers come
 * back through game.message, the game variables and the recorded sounds. Setting in_battle makes
 * the window open and close at once, while outside battle the opening and closing frames have to
 * be counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/save/save_system.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/values/game_variables.hpp"
#include "scenes/scene_game.hpp"
#include "scenes/windows/message.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/png.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
using test::SceneGame;

// A choice_start of -1 means no choices; otherwise it is the zero-based line where they begin, so
// 1 with "q", "yes", "no" leaves one dialogue line and two choices.
runtime::MessageContent content(std::vector<std::string> lines, std::int32_t choice_start = -1) {
  runtime::MessageContent c;
  c.lines = std::move(lines);
  c.choice_start = choice_start;
  return c;
}

// Scrolls the map so that the player's cell (row 0) shows its top at the
// screen y.
void place_player_at_screen_y(const runtime::GameParts& game, std::int32_t y) {
  // Map positions here count 16 units to a pixel: y 16 needs a scroll of 0, and y 160 needs (16 -
  // 160) * 16 = -2304.
  game.map.player.position_y = 0;
  game.map.map_info.position_y = (16 - y) * 16;
}

// The game is shared by the windows within one test, so settings made for one case stay in force
// for the next unless they are set again.
struct MessageWindowFixture : ::testing::Test {
  MessageWindow window() { return MessageWindow::make(game, 0, 160, 320, 80); }
  void post(runtime::MessageContent c, bool keep_open = false) { game.message.set_lines(std::move(c), keep_open); }
  void run(MessageWindow& w, int frames) {
    for (int i = 0; i < frames; ++i) w.update(game);
  }
  SceneGame game;
};

TEST_F(MessageWindowFixture, PlacementByPositionOverlapAndBattle) {
  struct Case {
    std::int32_t position;
    std::int32_t player_y;
    std::int32_t engine;
    bool battle;
    std::int32_t want_y;
  };
  constexpr std::int32_t kTop = 0, kMiddle = 80, kBottom = 160;
  // The pairs sit on both sides of each threshold. Position 2 leaves the bottom once the player
  // reaches 160. Position 1 goes to the bottom up to 112, stays in the middle from 113 to 159 and
  // goes to the top from 160. Position 0 goes to the bottom up to 112. In the two battle rows the
  // player's y is 0, yet the first expects the top, so the overlap rule does not apply there.
  const std::vector<Case> cases = {
      {2, 159, 2, false, kBottom}, {2, 160, 2, false, kTop},    {1, 112, 2, false, kBottom},
      {1, 113, 2, false, kMiddle}, {1, 159, 2, false, kMiddle}, {1, 160, 2, false, kTop},
      {0, 112, 2, false, kBottom}, {0, 113, 2, false, kTop},    {1, 0, 2, true, kTop},
      {0, 0, 1, true, kBottom},
  };
  for (const Case& c : cases) {
    game.system.message_position = c.position;
    place_player_at_screen_y(game, c.player_y);
    game.engine_flags = c.engine;
    game.in_battle = c.battle;
    MessageWindow w = window();
    post(content({"hello"}));
    w.update(game);
    EXPECT_EQ(w.y, c.want_y) << c.position << " " << c.player_y;
    // Outside battle the update that takes the message starts an opening of 6 frames; in battle
    // there is none.
    EXPECT_EQ(w.open_frames, c.battle ? 0 : 6);
  }
  // A looping map wraps the player's y into the map.
  game.engine_flags = runtime::engine_flags::kRpg2003;
  game.in_battle = false;
  game.map.loaded_map.scroll_type = 1;
  game.map.loaded_map.height = 15;
  // The map is 15 * 16 = 240 pixels high, so 410 wraps to 170. The position is still 0 from the
  // last case, and 170 is past 112, which keeps the window at the top.
  place_player_at_screen_y(game, 240 + 170);
  MessageWindow w = window();
  post(content({"hello"}));
  w.update(game);
  EXPECT_EQ(w.y, 0);
}

TEST_F(MessageWindowFixture, FaceSidesAndChoiceStartMoveThePen) {
  game.system.face_name = "faces";  // missing: placement only
  struct Case {
    bool face_right;
    std::int32_t choice_start;
    std::int32_t pen_x;
    std::int32_t cursor_x;
    std::int32_t cursor_w;
  };
  // A left face shifts the text by 72 and a right one by 0, and the cursor starts 2 pixels further
  // in. When the page opens with a choice the pen also gets the 12-pixel choice indent, 72 + 12 =
  // 84, but the cursor stays at 74.
  for (const Case c : {Case{false, 1, 72, 74, 228}, Case{true, 1, 0, 2, 228}, Case{false, 0, 84, 74, 228}}) {
    MessageWindow w = window();
    // Set again after the window is made: the plain window below, made without this step, has no
    // face column and starts its pen at 12, the choice indent alone.
    game.system.face_name = "faces";
    game.system.face_right = c.face_right;
    game.in_battle = true;
    w.layout_page(game, content({"q", "yes"}, c.choice_start));
    EXPECT_EQ(w.pen_x, c.pen_x);
    // Set by hand because the choices have not been typed yet, and without an index there would be
    // no cursor rectangle to check.
    w.index = 0;
    w.update(game);
    EXPECT_EQ(w.cursor_rect.x, c.cursor_x);
    EXPECT_EQ(w.cursor_rect.width, c.cursor_w);
  }
  game.in_battle = true;
  MessageWindow plain = window();
  plain.layout_page(game, content({"yes"}, 0));
  EXPECT_EQ(plain.pen_x, 12);
}

TEST_F(MessageWindowFixture, ChoicesAnswerWithSoundsAndRespectDisabledOnes) {
  game.in_battle = true;
  MessageWindow w = window();
  runtime::MessageContent c = content({"a", "b"}, 0);
  c.choice_enabled[1] = false;
  // Counted from 1, unlike the result: cancelling with 2 answers 1. It does so even though that
  // choice is disabled, since the disabled flag stops only the decision button.
  c.cancel_choice = 2;
  post(c);
  run(w, 10);
  ASSERT_EQ(w.index, 0);
  ASSERT_EQ(w.choice_runs.size(), 2u);

  game.press({InputButton::DOWN});
  w.update(game);
  game.press({InputButton::DECISION});
  w.update(game);
  EXPECT_EQ(w.index, 1);
  EXPECT_EQ(game.sounds().back(), "buzzer");

  game.press({InputButton::CANCEL});
  w.update(game);
  EXPECT_EQ(game.sounds().back(), "cancel");
  EXPECT_EQ(game.message.result, std::optional<std::int32_t>(1));
  EXPECT_FALSE(game.message.active);
  EXPECT_FALSE(w.visible);
}

TEST_F(MessageWindowFixture, TenDigitInputSaturatesToThirtyTwoBits) {
  for (const bool negative : {false, true}) {
    game.in_battle = true;
    // The variables accept the full 32-bit range, so a smaller variable limit cannot hide the
    // saturation being tested.
    game.variables.reset(runtime::VariableRange{-2147483647 - 1, 2147483647});
    MessageWindow w = window();
    runtime::MessageContent c;
    // An empty list still counts as a message, unlike an unset one, so the window takes it and
    // opens the number input alone.
    c.lines = std::vector<std::string>{};
    c.number_digits = 10;
    c.number_variable_id = 3;
    post(c);
    w.update(game);
    ASSERT_TRUE(w.number_window.active);
    EXPECT_TRUE(w.number_window.visible);
    w.number_window.value = 9'999'999'999;
    w.number_window.positive = !negative;
    // Cleared first so that finding it set afterwards proves that storing the number asked for the
    // refresh.
    game.map.need_refresh = false;
    game.press({InputButton::DECISION});
    w.update(game);
    // Without the release, the next round's first update would still see the decision button.
    game.release();
    EXPECT_EQ(game.variables.get(3), negative ? -2147483647 - 1 : 2147483647);
    EXPECT_TRUE(game.map.need_refresh);
    EXPECT_FALSE(w.number_window.active);
  }
}

TEST_F(MessageWindowFixture, KeepOpenTakesTheNextMessageAtOnce) {
  MessageWindow w = window();
  // The "\^" code ends the page without a key press, so the loop needs no input.
  post(content({"a\\^"}), true);
  int frames = 0;
  while (game.message.active && frames < 40) {
    w.update(game);
    ++frames;
  }
  ASSERT_TRUE(w.finished_flag);
  post(content({"b"}), true);
  // A single update is enough to take the second message, with no closing or opening frames in
  // between.
  w.update(game);
  EXPECT_FALSE(game.message.is_pending());
  EXPECT_TRUE(w.visible);
  EXPECT_FALSE(w.closing);
  EXPECT_EQ(w.open_frames, 0);

  // Without keep_open the next one waits for the closing and one update.
  MessageWindow closing = window();
  post(content({"a\\^"}));
  while (game.message.active) closing.update(game);
  post(content({"b"}));
  int waited = 0;
  while (game.message.is_pending() && waited < 20) {
    closing.update(game);
    ++waited;
  }
  // The 8 updates cover the closing frames and the one update after them that takes the message.
  EXPECT_EQ(waited, 8);
}

TEST_F(MessageWindowFixture, AMessageWithNothingToShowEndsAtOnce) {
  MessageWindow w = window();
  runtime::MessageContent c;
  // No text, no choices and no digits: the window finishes the message in the same update that
  // takes it, without becoming visible or leaving a result.
  c.lines = std::vector<std::string>{};
  post(c);
  w.update(game);
  EXPECT_FALSE(game.message.active);
  EXPECT_FALSE(game.message.is_pending());
  EXPECT_FALSE(game.message.result.has_value());
  EXPECT_FALSE(w.visible);
}

TEST_F(MessageWindowFixture, GoldWindowSitsOppositeTheMessage) {
  for (const std::int32_t position : {0, 2}) {
    game.system.message_position = position;
    // Turns off the move away from the player, so the message stays where its position puts it.
    game.system.message_prevent_overlap = 0;
    MessageWindow w = window();
    runtime::MessageContent c = content({"x"});
    c.show_gold = true;
    post(c);
    w.update(game);
    EXPECT_TRUE(w.gold_window.visible);
    EXPECT_EQ(w.gold_window.x, 232);
    // A message at the top puts the gold window at 208, near the bottom of the 240-pixel screen,
    // and a message at the bottom puts it at 0. It shows from the first update, while the message
    // window is still opening.
    EXPECT_EQ(w.gold_window.y, position == 0 ? 208 : 0);
  }
}

TEST_F(MessageWindowFixture, FastForwardInTestPlay) {
  game.test_play = true;
  game.in_battle = true;
  for (const InputButton held : {InputButton::SHIFT, InputButton::DEBUG_MESSAGE_FAST_FORWARD}) {
    MessageWindow w = window();
    // Four lines fill a page, so the fifth starts a second one. Within 4 updates SHIFT types the
    // first page and stops at its pause, while the other button goes through the pause into "next
    // page".
    post(content({"abcdef", "ghi", "jkl", "mno", "next page"}));
    game.input.held.fill(0);
    game.input.held[runtime::InputState::index(held)] = 1;
    run(w, 4);
    EXPECT_EQ(w.dialogue_run.text.substr(0, 6), held == InputButton::SHIFT ? "abcdef" : "next p");
    EXPECT_EQ(w.pause, held == InputButton::SHIFT);
  }
}

TEST_F(MessageWindowFixture, PublishesOnlyTypedTextOnceOpen) {
  MessageWindow w = window();
  post(content({"hi", "yes", "no"}, 1));
  std::vector<gfx::TextLayoutBlock> blocks;
  w.update(game);
  w.publish_text_layout(blocks);
  EXPECT_TRUE(blocks.empty());
  // One update took the message and set 6 opening frames; five more leave 1, so nothing may be
  // published yet. The seventh reaches 0 and types "hi" in the same update.
  run(w, 5);
  w.publish_text_layout(blocks);
  EXPECT_TRUE(blocks.empty());
  w.update(game);
  EXPECT_EQ(w.open_frames, 0);
  w.publish_text_layout(blocks);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].block_id, "dialogue-0");
  EXPECT_EQ(blocks[0].utf8_text, "hi");
  run(w, 10);
  // Publishing appends to the vector, so the earlier block has to go before counting again.
  blocks.clear();
  w.publish_text_layout(blocks);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[1].block_id, "choice-0");
  EXPECT_EQ(blocks[1].utf8_text, "yes");
  // The 8-pixel window border plus the 12-pixel choice indent.
  EXPECT_EQ(blocks[1].clusters[0].x, 8.0f + 12.0f);
  EXPECT_EQ(blocks[2].block_id, "choice-1");
}

}  // namespace
}  // namespace corvalen::scenes
