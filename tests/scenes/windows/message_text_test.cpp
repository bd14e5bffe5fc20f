#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/context/graphics_context.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_game.hpp"
#include "scenes/windows/message.hpp"
#include "scenes/windows/message_typing.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
using test::SceneGame;

runtime::MessageContent content(std::vector<std::string> lines, std::int32_t choice_start = -1) {
  runtime::MessageContent c;
  c.lines = std::move(lines);
  c.choice_start = choice_start;
  return c;
}

std::string repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

struct MessageFixture : ::testing::Test {
  MessageWindow window() { return MessageWindow::make(game, 0, 160, 320, 80); }
  // The dialogue text typed after each of `frames` updates.
  std::vector<std::string> timeline(MessageWindow& w, int frames) {
    std::vector<std::string> typed;
    for (int i = 0; i < frames; ++i) {
      w.update(game);
      typed.push_back(w.dialogue_run.text);
    }
    return typed;
  }
  // Opened at once (as in battle) and typed from the next update on.
  MessageWindow typing(std::vector<std::string> lines) {
    game.in_battle = true;
    MessageWindow w = window();
    w.layout_page(game, content(std::move(lines)));
    return w;
  }
  SceneGame game;
};

TEST_F(MessageFixture, LinePitchAndLinesPerPage) {
  MessageWindow w = window();
  w.layout_page(game, content({"a", "b"}));
  EXPECT_EQ(w.page_line_height, 16);
  EXPECT_EQ(w.lines_per_page, 4);
  EXPECT_EQ(w.page_text, "a\nb\n\f");
  w.layout_page(game, content({"q", "x", "y", "z"}, 1));
  EXPECT_EQ(w.page_line_height, 16);
  EXPECT_EQ(w.lines_per_page, 4);
  EXPECT_EQ(w.item_count, 3);
  w.layout_page(game, content({"1", "2\f", "3", "4", "5", "6"}));
  EXPECT_EQ(w.page_text, "1\n2\n\f3\n4\n5\n6\n\f");
}

TEST_F(MessageFixture, WrappingJapaneseEnglishLongWordsAndWideGlyphs) {
  const gfx::Font& font = *game.graphics.font1;
  const gfx::Font& ex = *game.graphics.exfont;
  const std::string kana = repeat("あ", 30);
  const auto japanese = wrap_message_line(kana, 300, font, ex, U'\\');
  ASSERT_EQ(japanese.size(), 2u);
  EXPECT_EQ(japanese[0], repeat("あ", 25));

  const auto english = wrap_message_line("aaaa bbbb cccc", 40, font, ex, U'\\');
  EXPECT_EQ(english, (std::vector<std::string_view>{"aaaa", "bbbb", "cccc"}));
  // The spaces after a break are skipped.
  const auto spaces = wrap_message_line("aaaa   bbbb", 30, font, ex, U'\\');
  EXPECT_EQ(spaces, (std::vector<std::string_view>{"aaaa ", "bbbb"}));

  const auto long_word = wrap_message_line("abcdefghijkl", 40, font, ex, U'\\');
  EXPECT_EQ(long_word, (std::vector<std::string_view>{"abcdef", "ghijkl"}));

  const auto wide = wrap_message_line("あb", 8, font, ex, U'\\');
  EXPECT_EQ(wide, (std::vector<std::string_view>{"あ", "b"}));

  // Choice lines wrap only with automatic wrap.
  MessageWindow w = window();
  const std::string wide_choice = repeat("word ", 70);
  w.layout_page(game, content({"q", wide_choice}, 1));
  EXPECT_EQ(w.page_text, "q\n" + wide_choice + "\n\f");
  runtime::MessageContent wrapped = content({"q", wide_choice}, 1);
  wrapped.auto_wrap = true;
  w.layout_page(game, wrapped);
  EXPECT_GT(std::ranges::count(w.page_text, '\n'), 2);
}

TEST_F(MessageFixture, TypingTimelinesBySpeedAndWidth) {
  // Speed 1: two narrow glyphs in a frame; a wide glyph waits a frame; the
  // page's last glyph waits 2 before the line ends.
  MessageWindow w = typing({"abあc"});
  EXPECT_EQ(timeline(w, 5), (std::vector<std::string>{"ab", "abあ", "abあc", "abあc", "abあc\n"}));
  // A wide glyph right after a narrow one drawn in the same frame is held
  // back to the next frame.
  MessageWindow held = typing({"aあb"});
  EXPECT_EQ(timeline(held, 2), (std::vector<std::string>{"a", "aあ"}));

  // Speed 20: a 12-pixel glyph keeps the next one 21 updates away.
  MessageWindow slow = typing({"\\S[20]あい"});
  const auto slow_typed = timeline(slow, 22);
  EXPECT_EQ(slow_typed[0], "あ");
  EXPECT_EQ(slow_typed[20], "あ");
  EXPECT_EQ(slow_typed[21], "あい");
}

TEST_F(MessageFixture, CodesWaitPauseAndTurnInstantTextOnAndOff) {
  struct Case {
    const char* line;
    int frame;  // the update on which the second glyph shows
  };
  for (const Case c : {Case{"a\\.b", 17}, Case{"a\\|b", 62}, Case{"\\S[2]a\\.b", 18},
                       Case{"\\S[20]a\\.b", 31}}) {
    MessageWindow w = typing({c.line});
    const auto typed = timeline(w, c.frame + 1);
    EXPECT_EQ(typed[static_cast<std::size_t>(c.frame - 1)], "a") << c.line;
    EXPECT_EQ(typed[static_cast<std::size_t>(c.frame)], "ab") << c.line;
  }
  MessageWindow fast = typing({"\\>abcdef\\<gh", "ij"});
  fast.update(game);
  EXPECT_EQ(fast.dialogue_run.text, "abcdef");

  MessageWindow pause = typing({"a\\!b"});
  pause.update(game);
  pause.update(game);
  EXPECT_TRUE(pause.pause);
  EXPECT_EQ(pause.dialogue_run.text, "a");
  game.press({InputButton::DECISION});
  pause.update(game);
  EXPECT_EQ(pause.dialogue_run.text, "ab");
}

TEST_F(MessageFixture, AutoCloseGoldAndHalfSpaceCodes) {
  // "^" ends the page without waiting for a key.
  MessageWindow closing = typing({"a\\^"});
  for (int i = 0; i < 6 && closing.message.lines; ++i) closing.update(game);
  EXPECT_FALSE(closing.message.lines.has_value());
  EXPECT_FALSE(closing.pause);

  // "_" moves the pen by half a space and adds one space to the text.
  MessageWindow half = typing({"a\\_b"});
  half.update(game);
  half.update(game);
  EXPECT_EQ(half.dialogue_run.text, "a b");
  EXPECT_EQ(half.dialogue_run.clusters[1].x, 6.0f + 3.0f);

  // "$" opens the gold window outside battle.
  game.in_battle = false;
  MessageWindow gold = window();
  gold.layout_page(game, content({"pay \\$ now"}));
  EXPECT_FALSE(gold.gold_window.visible);
  for (int i = 0; i < 12; ++i) gold.update(game);
  EXPECT_TRUE(gold.gold_window.visible);
}

TEST_F(MessageFixture, SpeedAndColourArguments) {
  struct Case {
    const char* line;
    bool maniac;
    std::int32_t speed;
    std::int32_t colour;
  };
  for (const Case c : {Case{"\\S[0]a", false, 1, 0}, Case{"\\S[99]a", false, 20, 0}, Case{"\\C[25]a", false, 1, 0},
                       Case{"\\C[7]a", false, 1, 7}, Case{"\\C[5,1]a", true, 1, 15}}) {
    game.record().game_config.maniac.value = c.maniac ? 1 : 0;
    MessageWindow w = typing({c.line});
    w.update(game);
    EXPECT_EQ(w.speed, c.speed) << c.line;
    EXPECT_EQ(w.text_colour, c.colour) << c.line;
    EXPECT_EQ(w.dialogue_run.text, "a") << c.line;
  }
}

}  // namespace
}  // namespace corvalen::scenes
