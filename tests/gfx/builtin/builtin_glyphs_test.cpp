// The built-in glyph tables: their structure, their lookup, spot checks of
// each font, and coverage of the character sets the fonts are chosen for.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/builtin/glyph_table.hpp"
#include "gfx/builtin/glyph_tables.hpp"
#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/unicode.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx::builtin {
namespace {

namespace index = lcf::codec::index;

// Flag and reserved byte as written, and no pixels beyond the glyph's width.
void expect_well_formed(const GlyphRecord& record, std::string_view where) {
  SCOPED_TRACE(testing::Message() << where << " U+" << std::hex << record.code_point());
  EXPECT_EQ(record.reserved(), 0);
  const std::uint16_t outside = record.full_width() ? 0xF000 : 0xFFC0;
  for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(record.row(y) & outside, 0) << "row " << y;
}

TEST(BuiltinGlyphTableTest, TablesAreSortedWellFormedAndAsGenerated) {
  for (std::uint8_t selector = 0; selector < kGlyphTableCount; ++selector) {
    const GeneratedGlyphTable& generated = generated_glyph_tables[selector];
    const GlyphTable table = glyph_table(selector);
    const std::string_view name = glyph_table_names()[selector];
    SCOPED_TRACE(name);
    EXPECT_EQ(table.bytes().size() % kGlyphRecordSize, 0u);
    EXPECT_EQ(table.size(), generated.record_count);
    EXPECT_EQ(glyph_digest(table.bytes()), generated.digest);
    ASSERT_GT(table.size(), 0u);
    for (std::size_t i = 0; i < table.size(); ++i) {
      expect_well_formed(table[i], name);
      if (i > 0) {
        ASSERT_LT(table[i - 1].code_point(), table[i].code_point()) << "record " << i;
      }
    }
  }
  expect_well_formed(replacement_glyph(), "replacement");
}

TEST(BuiltinGlyphTableTest, NamesAreInSelectorOrderAndOtherSelectorsAreEmpty) {
  EXPECT_EQ(glyph_table_names(), (std::array<std::string_view, kGlyphTableCount>{
                                     "Shinonome Gothic", "Shinonome Mincho", "RMG2000-compatible", "ttyp0",
                                     "Baekmuk", "WenQuanYi"}));
  EXPECT_EQ(glyph_table(6).size(), 0u);
  EXPECT_FALSE(glyph_table(255).find(U'A'));
}

TEST(BuiltinGlyphTableTest, FindBisectsOnTheSixteenBitCodePoint) {
  const GlyphTable table = glyph_table(0);
  const GlyphRecord first = table[0];
  const GlyphRecord last = table[table.size() - 1];
  ASSERT_TRUE(table.find(first.code_point()));
  EXPECT_EQ(table.find(first.code_point())->code_point(), first.code_point());
  ASSERT_TRUE(table.find(last.code_point()));
  EXPECT_EQ(table.find(last.code_point())->code_point(), last.code_point());
  EXPECT_FALSE(table.find(0xFFFF));            // past the last record
  EXPECT_FALSE(glyph_table(3).find(U'\u3042'));  // between records
  // A code point above U+FFFF is in no table, whatever its low 16 bits.
  ASSERT_TRUE(table.find(U'A'));
  EXPECT_FALSE(table.find(0x10000 + U'A'));
  EXPECT_FALSE(table.find(0xFFFFFFFF));
}

int set_pixels(const GlyphRecord& record) {
  int count = 0;
  for (int y = 0; y < kGlyphHeight; ++y) count += std::popcount(record.row(y));
  return count;
}

bool same_bitmap(const GlyphRecord& a, const GlyphRecord& b) {
  for (int y = 0; y < kGlyphHeight; ++y)
    if (a.row(y) != b.row(y)) return false;
  return a.full_width() == b.full_width();
}

TEST(BuiltinGlyphTableTest, EachFontHasItsScript) {
  struct Case {
    std::uint8_t selector;
    char32_t code_point;
    bool full_width;
  };
  for (const Case& c : std::vector<Case>{{0, U'A', false},
                                         {2, U'A', false},
                                         {3, U'A', false},
                                         {0, U'\u3042', true},   // あ
                                         {1, U'\u3042', true},
                                         {4, U'\uAC00', true},   // 가
                                         {5, U'\u8BF4', true}}) {  // 说
    SCOPED_TRACE(testing::Message() << "table " << int{c.selector} << " U+" << std::hex << std::uint32_t{c.code_point});
    const auto record = glyph_table(c.selector).find(c.code_point);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->full_width(), c.full_width);
    EXPECT_GT(set_pixels(*record), 4);
  }
  // The Mincho holds only the forms that differ from the Gothic's.
  EXPECT_FALSE(same_bitmap(*glyph_table(0).find(U'\u3042'), *glyph_table(1).find(U'\u3042')));
  const GlyphTable mincho = glyph_table(1);
  for (std::size_t i = 0; i < mincho.size(); ++i) {
    const auto gothic = glyph_table(0).find(mincho[i].code_point());
    if (gothic) {
      EXPECT_FALSE(same_bitmap(*gothic, mincho[i])) << "U+" << std::hex << mincho[i].code_point();
    }
  }
  // WenQuanYi's one half-width record is its blank.
  const auto blank = glyph_table(5).find(U' ');
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->full_width());
  EXPECT_EQ(set_pixels(*blank), 0);

  const GlyphRecord replacement = replacement_glyph();
  EXPECT_EQ(replacement.code_point(), 0xFFFD);
  EXPECT_TRUE(replacement.full_width());
  EXPECT_GT(set_pixels(replacement), 40);
}

struct Coverage {
  std::size_t asked = 0;
  std::vector<std::uint32_t> absent;
};

// Looks up every code point of the index in the given rows and cells (of
// `row_length` pointers each) that lies in `first`..`last`; entries outside
// that range (symbols, private use) are not asked for.
template <typename Index>
Coverage coverage(const GlyphTable& table, const Index& index, unsigned row_length, unsigned first_row,
                  unsigned last_row, unsigned first_cell, unsigned last_cell, char32_t first, char32_t last) {
  Coverage result;
  for (unsigned row = first_row; row <= last_row; ++row) {
    for (unsigned cell = first_cell; cell <= last_cell; ++cell) {
      const char32_t c = index[row * row_length + cell];
      if (c < first || c > last) continue;
      ++result.asked;
      if (!table.find(c)) result.absent.push_back(c);
    }
  }
  return result;
}

TEST(BuiltinGlyphTableTest, FontsCoverTheirCharacterSets) {
  struct Case {
    std::string_view what;
    Coverage coverage;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      // JIS X 0208: kana in rows 4 and 5, kanji in rows 16 to 84 (pointer rows 3, 4 and 15..83).
      {"JIS X 0208 kana", coverage(glyph_table(0), index::jis0208, 94, 3, 4, 0, 93, 0x3040, 0x30FF), 169},
      {"JIS X 0208 kanji", coverage(glyph_table(0), index::jis0208, 94, 15, 83, 0, 93, 0x4E00, 0x9FFF), 6355},
      // KS X 1001 Hangul syllables: leads 0xB0..0xC8, trails 0xA1..0xFE.
      {"KS X 1001 Hangul",
       coverage(glyph_table(4), index::euc_kr, 190, 0xB0 - 0x81, 0xC8 - 0x81, 0xA1 - 0x41, 0xFE - 0x41, 0xAC00, 0xD7A3),
       2350},
      // GB 2312 hanzi: leads 0xB0..0xF7, trails 0xA1..0xFE.
      {"GB 2312 hanzi",
       coverage(glyph_table(5), index::gb18030, 190, 0xB0 - 0x81, 0xF7 - 0x81, 0xA1 - 0x41, 0xFE - 0x41, 0x4E00, 0x9FFF),
       6763},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.coverage.asked, c.expected);
    EXPECT_EQ(c.coverage.absent, std::vector<std::uint32_t>{});
  }
}

// One line of text drawn from a table's records in white, the replacement
// record for what the table lacks.
void draw_line(std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t top, const GlyphTable& table,
               std::string_view text) {
  std::uint32_t pen = 4;
  while (!text.empty()) {
    std::size_t length = 0;
    const char32_t c = lcf::next_code_point(text, length);
    text.remove_prefix(length);
    const GlyphRecord record = table.find(c).value_or(replacement_glyph());
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < record.width() && pen + x < width; ++x)
        if (record.pixel(x, y)) pixels[(top + y) * width + pen + x] = 0xFFFFFFFF;
    pen += record.width();
  }
}

TEST(BuiltinGlyphTableTest, SampleLinesMatchTheGolden) {
  struct Line {
    std::uint8_t selector;
    std::string_view text;
  };
  const std::vector<Line> lines = {
      {0, "Gothic: Aa09 あいう カナ ｶﾅ 漢字 Ж"},
      {1, "あいう中伯名吉"},
      {2, "RMG2000: Zwölf Łódź Съешь …"},
      {3, "ttyp0: Αθήνα Киев ±∞"},
      {4, "한국어가나다漢字"},
      {5, "说中文 汉字"},
      {6, "\uFFFD"},  // no table: the replacement record
  };
  constexpr std::uint32_t kWidth = 224;
  constexpr std::uint32_t kLineHeight = 14;
  const std::uint32_t height = kLineHeight * static_cast<std::uint32_t>(lines.size());
  std::vector<std::uint32_t> pixels(kWidth * height, 0xFF402010);
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_line(pixels, kWidth, static_cast<std::uint32_t>(i) * kLineHeight + 1, glyph_table(lines[i].selector),
              lines[i].text);
  EXPECT_TRUE(test::matches_golden_image("gfx", "BuiltinGlyphSamples", kWidth, height, pixels));
}

}  // namespace
}  // namespace corvalen::gfx::builtin
