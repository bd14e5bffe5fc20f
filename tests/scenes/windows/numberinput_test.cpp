/*
 * Checks how NumberInputWindow edits, limits and shows a number. The window keeps a 64-bit
 * magnitude and a separate sign, and signed_value() joins them into a 32-bit result. Tests open a
 * window through the fixture, feed it one button state per update and read back the value, the
 * cursor or the drawn cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scene_game.hpp"
#include "scenes/windows/numberinput.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
using test::SceneGame;

// Joins the drawn runs in order, so leading zeros and the sign show up in the comparison.
std::string cells(const NumberInputWindow& w) {
  std::string out;
  for (const GlyphRun& run : w.glyph_runs) out += run.text;
  return out;
}

struct NumberFixture : ::testing::Test {
  NumberInputWindow open(std::int32_t digits, bool sign, std::int32_t value) {
    NumberInputWindow w = NumberInputWindow::make(0, 0, 320, 80);
    // The sign and the digit count go in before the value, because the value is fitted to them:
    // 12345 in 3 digits becomes 999.
    w.active = true;
    w.set_show_sign(sign);
    w.set_digits(game, digits);
    w.set_value(game, value);
    return w;
  }
  SceneGame game;
};

TEST_F(NumberFixture, ANewWindowIsHiddenAndInactive) {
  const NumberInputWindow w = NumberInputWindow::make(0, 0, 320, 80);
  EXPECT_EQ(w.contents->width(), 304u);
  EXPECT_EQ(w.contents->height(), 64u);
  EXPECT_EQ(w.digits, 10);
  EXPECT_EQ(w.cursor_rect, (gfx::PixelRect{116, 0, 14, 16}));
  EXPECT_EQ(w.opacity, 0);
  EXPECT_FALSE(w.active);
}

TEST_F(NumberFixture, DigitsWrapWithoutCarry) {
  NumberInputWindow w = open(3, false, 0);
  std::vector<std::int64_t> values;
  for (auto b : {InputButton::UP, InputButton::DOWN, InputButton::DOWN}) {
    game.repeat({b});
    w.update(game);
    values.push_back(w.value);
  }
  // The cursor starts on the last digit. Going down from 0 gives 9 and leaves the other digits
  // alone, so the result is 009 and not 999.
  EXPECT_EQ(values, (std::vector<std::int64_t>{1, 0, 9}));
  EXPECT_EQ(cells(w), "009");

  NumberInputWindow tens = open(2, false, 95);
  tens.cursor_pos = 0;
  game.repeat({InputButton::UP});
  tens.update(game);
  // The tens digit goes from 9 to 0 and nothing is carried: 95 becomes 05.
  EXPECT_EQ(tens.value, 5);

  game.recording->calls.clear();
  // Up and down in the same update cancel out, but one cursor sound still plays.
  game.repeat({InputButton::UP, InputButton::DOWN});
  tens.update(game);
  EXPECT_EQ(tens.value, 5);
  EXPECT_EQ(game.sounds().size(), 1u);
}

TEST_F(NumberFixture, SignCellAndTypedDigits) {
  NumberInputWindow w = open(3, true, 0);
  // With a sign shown, position 0 is the sign cell and the digits start at 1.
  w.cursor_pos = 0;
  game.repeat({InputButton::UP});
  w.update(game);
  EXPECT_TRUE(w.positive);

  NumberInputWindow typed = open(3, true, 0);
  game.press({InputButton::N7});
  typed.update(game);
  EXPECT_EQ(typed.value, 7);
  // The 7 lands in the last digit, and the cursor then steps past the end and wraps to position 0.
  EXPECT_EQ(typed.cursor_pos, 0);

  NumberInputWindow one = open(1, false, 0);
  game.recording->calls.clear();
  game.repeat({InputButton::LEFT, InputButton::RIGHT});
  one.update(game);
  // With a single cell there is nowhere to move, so no sound plays.
  EXPECT_TRUE(game.sounds().empty());
}

TEST_F(NumberFixture, SetValueCapsAndKeepsTheSign) {
  EXPECT_EQ(open(3, false, 12345).value, 999);
  NumberInputWindow signed_window = open(3, true, -7);
  EXPECT_EQ(signed_window.value, 7);
  EXPECT_FALSE(signed_window.positive);
  EXPECT_EQ(cells(signed_window), "-007");
  // Without a sign cell the minus is not drawn, and the magnitude remains.
  EXPECT_EQ(cells(open(3, false, -7)), "007");

  NumberInputWindow ten = open(10, false, 0);
  ten.value = 9'999'999'999;
  EXPECT_EQ(ten.signed_value(), 2147483647);
  ten.positive = false;
  EXPECT_EQ(ten.signed_value(), -2147483647 - 1);
  // The magnitude of the lowest 32-bit number does not fit in 32 bits, so it must be widened
  // before it is negated.
  EXPECT_EQ(open(10, false, -2147483647 - 1).value, 2147483648);
}

}  // namespace
}  // namespace corvalen::scenes
