/*
 * Checks how a window's texts become lines, coloured runs and an overall size, before any pixel is
 * drawn. The text measure is passed in as a function, so a fixed width per byte turns the expected
 * sizes into plain arithmetic. Colour codes are split on their own first, then as part of the
 * whole layout, and the resulting size is held against the image cap.
 */
#include "scenes/spriteset_map/picture_window_layout.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvalen::scenes {
namespace {

// Six pixels a byte, like the message font's half-width glyphs.
std::int64_t six_per_byte(std::string_view text) { return 6 * static_cast<std::int64_t>(text.size()); }

runtime::GameWindow window_of(std::string text, bool margin = false) {
  runtime::GameWindow window;
  window.border_margin = margin;
  runtime::GameWindowText entry;
  entry.text = std::move(text);
  entry.font_size = 0;
  entry.line_spacing = 0;
  window.texts.push_back(entry);
  return window;
}

TEST(PictureWindowLayout, ColourCodes) {
  struct Case {
    const char* line;
    std::vector<TextRun> runs;
    std::int32_t colour_after;
  };
  // A malformed code stays in the text and keeps the carried colour 1. A code with no text after
  // it makes no run but still changes the colour, as \c[7] does. The bytes C2 A5 are the yen sign
  // in UTF-8 and work like a backslash; that literal is split because the c would otherwise be
  // read as a hex digit.
  const Case cases[] = {
      {"\\c[3]Red\\c[0]White", {{3, "Red"}, {0, "White"}}, 0},
      {"\\C[ 12 ]x", {{12, "x"}}, 12},
      {"\\c[+5]x", {{5, "x"}}, 5},
      {"\xC2\xA5" "c[4]yen", {{4, "yen"}}, 4},
      {"a\\c[x]b", {{1, "a\\c[x]b"}}, 1},
      {"a\\c[2", {{1, "a\\c[2"}}, 1},
      {"\\c[-]z", {{1, "\\c[-]z"}}, 1},
      {"\\c[+-5]z", {{1, "\\c[+-5]z"}}, 1},
      {"\\c[99999999999]z", {{1, "\\c[99999999999]z"}}, 1},
      {"\\c[7]", {}, 7},
      {"", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::int32_t colour = 1;  // carried in from an earlier line
    EXPECT_EQ(split_colour_runs(c.line, colour), c.runs);
    EXPECT_EQ(colour, c.colour_after);
  }
}

TEST(PictureWindowLayout, LinesAndFittedSize) {
  const auto layout = layout_picture_window(window_of("AB\r\nC"), six_per_byte);
  ASSERT_EQ(layout.texts.size(), 1u);
  ASSERT_EQ(layout.texts[0].lines.size(), 2u);
  EXPECT_EQ(layout.texts[0].lines[0].y, 0);
  EXPECT_EQ(layout.texts[0].lines[1].y, 14);
  // The wider line is AB, 2 x 6 = 12; a carriage return counted as text would make it 18. Two
  // lines of 14 give 28.
  EXPECT_EQ(layout.width, 12);
  EXPECT_EQ(layout.height, 28);

  // The colour carries over to the next line; a final line feed leaves an empty line.
  const auto carried = layout_picture_window(window_of("\\c[2]a\nb\n"), six_per_byte);
  ASSERT_EQ(carried.texts[0].lines.size(), 3u);
  EXPECT_EQ(carried.texts[0].lines[1].runs, (std::vector<TextRun>{{2, "b"}}));
  EXPECT_TRUE(carried.texts[0].lines[2].runs.empty());

  const auto margin = layout_picture_window(window_of("AB\r\nC", true), six_per_byte);
  EXPECT_EQ(margin.margin, 8);
  // The margin is added on both sides: 12 + 2 x 8 = 28, and 28 + 2 x 8 = 44.
  EXPECT_EQ(margin.width, 28);
  EXPECT_EQ(margin.height, 44);

  auto fixed = window_of("AB");
  fixed.width = 200;
  fixed.height = 10;
  EXPECT_EQ(layout_picture_window(fixed, six_per_byte).width, 200);
  EXPECT_EQ(layout_picture_window(fixed, six_per_byte).height, 10);
  EXPECT_EQ(layout_picture_window(runtime::GameWindow{.border_margin = false}, six_per_byte).width, 1);
}

TEST(PictureWindowLayout, WindowsBeyondTheImageCapAreRefused) {
  auto window = window_of("x");
  window.width = 4096;
  window.height = 4096;
  // 4096 x 4096, or 2^24 pixels, is still accepted; one more row is not.
  EXPECT_TRUE(fits_image_cap(layout_picture_window(window, six_per_byte)));
  window.height = 4097;
  EXPECT_FALSE(fits_image_cap(layout_picture_window(window, six_per_byte)));
  // The product is close to 2^62. In 32 bits it would wrap to 1 and pass the check.
  window.width = std::numeric_limits<std::int32_t>::max();
  window.height = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(fits_image_cap(layout_picture_window(window, six_per_byte)));
  // Text placed far away makes an auto-sized window too large as well.
  auto far = window_of("x");
  far.texts[0].position_y = std::numeric_limits<std::int32_t>::max();
  far.texts[0].font_size = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(fits_image_cap(layout_picture_window(far, six_per_byte)));
}

}  // namespace
}  // namespace corvalen::scenes
