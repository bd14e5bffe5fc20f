// Text: tokens with their "$" and message escapes, measuring strings and
// single characters, and drawing with alignment and recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/text/font.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/text/text_fixtures.hpp"
#include "gfx/text/text_measure.hpp"
#include "gfx/text/text_token.hpp"

namespace corvalen::gfx {
namespace {

constexpr char32_t kBase = kExFontCodeBase;

// `escape` is the message escape character, or nullopt when the text has none. `rest` is what must
// remain after the token, so it also fixes how many bytes the token took.
struct TokenCase {
  std::string text;
  std::optional<char32_t> escape;
  char32_t code;
  bool exfont;
  TokenKind kind;
  std::string rest;
};

TEST(TextTokenTest, TokensOfEscapesAndCharacters) {
  // A single number in brackets counts cells 13 to a row: 40 = 3 x 13 + 1 is row 3, column 1, or
  // 0x301. For 4000 the row is 307, which wraps at 256 to 51, and the column is 9. A malformed or
  // out-of-range code is no error: the "$" becomes a plain character and the text after it is read
  // again as it stands.
  const std::vector<TokenCase> cases = {
      {"", std::nullopt, 0, false, TokenKind::End, ""},
      {"$Ax", std::nullopt, kBase, true, TokenKind::Character, "x"},
      {"$a", std::nullopt, kBase + 0x200, true, TokenKind::Character, ""},
      {"$z", std::nullopt, kBase + 0x30C, true, TokenKind::Character, ""},
      {"$[3,2]x", std::nullopt, kBase + 0x203, true, TokenKind::Character, "x"},
      {"$[ +3 , 2\t]", std::nullopt, kBase + 0x203, true, TokenKind::Character, ""},
      {"$[ 40 ]", std::nullopt, kBase + 0x301, true, TokenKind::Character, ""},
      {"$[4000]", std::nullopt, kBase + (4000 / 13 % 256) * 256 + 4000 % 13, true, TokenKind::Character, ""},
      {"$[1,-2]", std::nullopt, U'$', false, TokenKind::Character, "[1,-2]"},
      {"$[256,0]", std::nullopt, U'$', false, TokenKind::Character, "[256,0]"},
      {"$[3", std::nullopt, U'$', false, TokenKind::Character, "[3"},
      {"$[]", std::nullopt, U'$', false, TokenKind::Character, "[]"},
      {"$", std::nullopt, U'$', false, TokenKind::Character, ""},
      {"$1", std::nullopt, U'$', false, TokenKind::Character, "1"},
      {"\\\\x", U'\\', U'\\', false, TokenKind::Escaped, "x"},
      {"\\C[1]", U'\\', U'C', false, TokenKind::Escaped, "[1]"},
      {"\\", U'\\', U'\\', false, TokenKind::Character, ""},
      {"\\\\", std::nullopt, U'\\', false, TokenKind::Character, "\\"},
      {"\xC3\xA9!", std::nullopt, U'é', false, TokenKind::Character, "!"},
      {"\xE2\x82!", std::nullopt, U'\uFFFD', false, TokenKind::Character, "!"},  // one maximal subpart
      {"\xFF\xFE", std::nullopt, U'\uFFFD', false, TokenKind::Character, "\xFE"},
      {"\xF0\x9F\x98\x80", std::nullopt, 0x1F600, false, TokenKind::Character, ""},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    // With an escape character set, it takes the next character along and the token is Escaped. At
    // the end of the text it has no partner and is a plain character.
    const TextToken token = next_text_token(c.text, c.escape);
    EXPECT_EQ(token.code, c.code);
    EXPECT_EQ(token.exfont, c.exfont);
    EXPECT_EQ(token.kind, c.kind);
    // Broken UTF-8 shows here: E2 82 goes as one unit and leaves "!", while FF goes alone and
    // leaves FE for the next token.
    EXPECT_EQ(token.rest, c.rest);
  }
}

// Each test gets a fresh fixture. Glyphs of the main font are 6 wide and ExFont cells 12, so the
// expected widths below are sums of these.
class TextFixture : public testing::Test {
 protected:
  SharedFont main_ = Font::builtin(3, false, 12);  // ttyp0: every glyph 6 wide
  SharedFont exfont_ = Font::exfont(test_text::exfont_sheet());
  std::shared_ptr<Bitmap> system_ = test_text::system_graphic();
};

TEST_F(TextFixture, MeasuringStrings) {
  EXPECT_EQ(measure_text_size(*main_, *exfont_, ""), (PixelRect{0, 0, 0, 0}));
  // A newline does not start a second line here: the width is the sum 4 x 6 = 24 and the height
  // stays 12. On its own it gives a height but no width, while a tab gives neither.
  EXPECT_EQ(measure_text_size(*main_, *exfont_, "ab\ncd"), (PixelRect{0, 0, 24, 12}));
  EXPECT_EQ(measure_text_size(*main_, *exfont_, "\n"), (PixelRect{0, 0, 0, 12}));
  EXPECT_EQ(measure_text_size(*main_, *exfont_, "\t"), (PixelRect{0, 0, 0, 0}));
  EXPECT_EQ(measure_text_size(*main_, *exfont_, "a$B$[3]"), (PixelRect{0, 0, 30, 12}));
  const auto big = Font::builtin(3, false, 18);
  // 9 for the letter and 12 for the cell make 21, and the height is that of the taller font.
  EXPECT_EQ(measure_text_size(*big, *exfont_, "a$B"), (PixelRect{0, 0, 21, 18}));
}

TEST_F(TextFixture, MeasuringCharacters) {
  struct Case {
    std::string text;
    std::optional<char32_t> escape;
    CharMeasure expected;
  };
  // The expected values are the bytes used, the character, the advance and whether it is a space.
  // In place of the character, -2 stands for the end of the text and -1 for a control code or an
  // ExFont glyph. A code with no complete bracket, such as "\C[4", is measured as a lone backslash
  // of 1 byte. "$[1]" is a plain "$" here, although measure_text_size counts "$[3]" as a cell.
  const std::vector<Case> cases = {
      {"", U'\\', {0, -2, 0, false}},
      {"ab", U'\\', {1, U'a', 6, false}},
      {" ", U'\\', {1, 32, 6, true}},
      {"\n", U'\\', {1, 10, 0, false}},
      {"\\\\x", U'\\', {2, U'\\', 6, false}},
      {"\\C[4]x", U'\\', {5, -1, 0, false}},
      {"\\v[12]", U'\\', {6, -1, 0, false}},
      {"\\Cx", U'\\', {1, U'\\', 6, false}},
      {"\\C[4", U'\\', {1, U'\\', 6, false}},
      {"\\!", U'\\', {2, -1, 0, false}},
      {"\\|", U'\\', {2, -1, 0, false}},
      {"\\_", U'\\', {2, 32, 3, true}},
      {"\\", U'\\', {1, U'\\', 6, false}},
      {"\\C[4]", std::nullopt, {1, U'\\', 6, false}},
      {"$Ax", U'\\', {2, -1, 12, false}},
      {"$[1]", U'\\', {1, U'$', 6, false}},
      {"\xC3\xA9", std::nullopt, {2, U'é', 6, false}},
      {"\xE2\x82", std::nullopt, {2, 0xFFFD, 6, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(measure_char(c.text, *main_, *exfont_, c.escape), c.expected);
  }
  // The whole string, with the built-in ExFont.
  EXPECT_EQ(measure_text_width("a\\C[12]b$A\\_", *main_, U'\\'), 6u + 6 + 12 + 3);
  // The two bytes are the start of an unfinished sequence and count as one U+FFFD, 6 wide, not as
  // two.
  EXPECT_EQ(measure_text_width("\xF0\x9F", *main_, std::nullopt), 6u);
  EXPECT_EQ(measure_text_size_default_exfont(*main_, "a$A"), (PixelRect{0, 0, 18, 12}));
  // The half space is at least 1 pixel wide.
  const auto tiny = Font::builtin(3, false, 1);
  // The half space is half of the space's advance, 6 / 2 = 3 at size 12. Here the space is 1 wide
  // and the half would be 0.
  EXPECT_EQ(measure_char("\\_", *tiny, *exfont_, U'\\').advance, 1);
}

TEST_F(TextFixture, AlignmentMovesThePen) {
  // At size 2 a half-width glyph is 1 pixel wide: 25 characters, 25 pixels.
  const auto narrow = Font::builtin(3, false, 2);
  auto canvas = Bitmap::create(200, 20, true);
  const std::string text(25, 'a');
  struct Case {
    std::uint8_t align;
    std::int32_t first_x;
  };
  // An odd width shows the rounding: centred text starts at 100 - 25 / 2 = 100 - 12 = 88, and
  // right-aligned text at 100 - 25 = 75. The unknown value 7 acts like 2.
  for (const Case& c : {Case{0, 100}, Case{1, 88}, Case{2, 75}, Case{7, 75}}) {
    SCOPED_TRACE(int{c.align});
    const RecordedText recorded = draw_text_recorded(*canvas, 100, 0, {*narrow, *exfont_, *system_, 0, c.align}, text);
    // The test has to stop if there are no runs, because front() on an empty vector is undefined.
    ASSERT_EQ(recorded.runs.size(), 25u);
    EXPECT_EQ(recorded.runs.front().x, c.first_x);
    EXPECT_EQ(recorded.width, 25);
  }
}

TEST_F(TextFixture, RecordingSkipsExFontGlyphsAndControls) {
  auto canvas = Bitmap::create(100, 20, true);
  const TextStyle style{*main_, *exfont_, *system_, 2, 0};
  const RecordedText recorded = draw_text_recorded(*canvas, 10, 3, style, "a$Bc\t\xC3\xA9\xFF");
  EXPECT_EQ(recorded.text, "ac\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(recorded.width, 6 + 12 + 6 + 6 + 6);  // ttyp0 has a half-width U+FFFD
  EXPECT_EQ(recorded.height, 12);
  // Each run holds a byte range in the recorded text, then x, y, width and height. The cell takes
  // 12 pixels but no bytes, so x jumps from 10 to 28 while the ranges stay joined. The bad byte FF
  // is recorded as U+FFFD, which takes bytes 4 to 7.
  const std::vector<GlyphRun> runs = {
      {0, 1, 10, 3, 6, 12}, {1, 2, 28, 3, 6, 12}, {2, 4, 34, 3, 6, 12}, {4, 7, 40, 3, 6, 12}};
  EXPECT_EQ(recorded.runs, runs);

  const RecordedText empty = draw_text_recorded(*canvas, 0, 0, style, "");
  EXPECT_TRUE(empty.text.empty() && empty.runs.empty());
  EXPECT_EQ(empty.width + empty.height, 0);
}

TEST_F(TextFixture, DrawTextPaintsWhatItMeasures) {
  auto drawn = Bitmap::create(60, 20, true);
  const TextStyle style{*main_, *exfont_, *system_, 0, 0};
  // The empty string is drawn first, while the canvas is still blank, so any pixel it painted
  // would be found.
  EXPECT_EQ(draw_text(*drawn, 2, 2, style, ""), (DrawnSize{0, 0}));
  for (Pixel p : drawn->pixels()) ASSERT_EQ(p, 0u);
  EXPECT_EQ(draw_text(*drawn, 2, 2, style, "Hi$A"), (DrawnSize{24, 12}));
  // The same pixels as painting the glyphs one by one.
  auto by_hand = Bitmap::create(60, 20, true);
  // The pen moves by the advances: 2, then 2 + 6 = 8, then 8 + 6 = 14. kBase is the code of cell
  // A.
  main_->draw_glyph_system_color(*by_hand, 2, 2, *system_, 0, U'H');
  main_->draw_glyph_system_color(*by_hand, 8, 2, *system_, 0, U'i');
  exfont_->draw_glyph_system_color(*by_hand, 14, 2, *system_, 0, kBase);
  EXPECT_TRUE(std::equal(drawn->pixels().begin(), drawn->pixels().end(), by_hand->pixels().begin()));
}

}  // namespace
}  // namespace corvalen::gfx
