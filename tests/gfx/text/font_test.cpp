// Fonts: the built-in tables' search orders and scaling, the ExFont cells,
// the choice of built-in fonts by encoding, TrueType faces with their
// metrics and fallback chains, and the two ways of painting a glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/builtin/glyph_table.hpp"
#include "gfx/text/builtin_font.hpp"
#include "gfx/text/exfont_cell.hpp"
#include "gfx/text/font.hpp"
#include "gfx/text/font_selection.hpp"
#include "gfx/text/text_fixtures.hpp"
#include "gfx/text/truetype_face.hpp"

namespace corvalen::gfx {
namespace {

using builtin::GlyphRecord;
using builtin::glyph_table;

// Records from different tables are compared by content. Code point and width go first, so two
// glyphs with the same bits but different widths still count as different.
bool same_record(GlyphRecord a, GlyphRecord b) {
  if (a.code_point() != b.code_point() || a.width() != b.width()) return false;
  for (int y = 0; y < builtin::kGlyphHeight; ++y)
    if (a.row(y) != b.row(y)) return false;
  return true;
}

// A Han character that Gothic lacks and table `other` and table 5 both
// hold, drawn differently.
char32_t han_also_in(std::uint8_t other) {
  // Table 5 is walked in its own order and the first code point that passes every filter is
  // returned, so the choice depends only on the tables' contents.
  const auto chinese = glyph_table(5);
  for (std::size_t i = 0; i < chinese.size(); ++i) {
    const GlyphRecord record = chinese[i];
    // U+4E00 is where the CJK Unified Ideographs block begins.
    if (record.code_point() < 0x4E00) continue;
    // A character that table 0 holds is of no use, since a search that starts there would end
    // before it reached `other` or table 5.
    if (glyph_table(0).find(record.code_point())) continue;
    const auto found = glyph_table(other).find(record.code_point());
    // The two drawings must differ. If they were equal, a search that asked the tables in the
    // wrong order would give the same record and go unnoticed.
    if (found && !same_record(*found, record)) return record.code_point();
  }
  // 0 means that no character qualified, and the caller has to check for it before it looks the
  // character up.
  return 0;
}

TEST(BuiltinFontTest, SelectorsSearchTheirTablesInOrder) {
  // Baekmuk is searched before WenQuanYi unless the flag puts it first.
  const char32_t han = han_also_in(4);
  // The cases below dereference what tables 4 and 5 find for `han`, so the test must stop here
  // when there is no such character.
  ASSERT_NE(han, 0u);
  struct Case {
    std::uint8_t selector;
    char32_t code_point;
    bool simplified_chinese;
    GlyphRecord expected;
  };
  // The expected records are read straight from single tables. The rows with `han` come in pairs
  // that differ in the flag alone: for selector 0 the flag moves the answer from table 4 to table
  // 5. Code points that the searched tables lack give the replacement glyph, and the unknown
  // selector 9 answers as table 0 does.
  const std::vector<Case> cases = {
      {1, U'A', false, *glyph_table(0).find(U'A')},  // Mincho has no Latin: Gothic's
      {0, han, true, *glyph_table(5).find(han)},
      {0, han, false, *glyph_table(4).find(han)},
      {1, han, true, *glyph_table(5).find(han)},
      {2, U'A', false, *glyph_table(2).find(U'A')},
      {4, U'A', false, *glyph_table(3).find(U'A')},  // 4, 5, then 3
      {0, 0x1F600, false, builtin::replacement_glyph()},
      {3, 0x10000, false, builtin::replacement_glyph()},
      {9, U'A', false, *glyph_table(0).find(U'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << int{c.selector} << " U+" << std::hex
                                     << static_cast<std::uint32_t>(c.code_point));
    // Nothing here tells which table answered, so the drawing has to show it.
    EXPECT_TRUE(same_record(find_builtin_glyph(c.selector, c.code_point, c.simplified_chinese), c.expected));
  }
  EXPECT_EQ(builtin::replacement_glyph().width(), 12);
}

TEST(BuiltinFontTest, GlyphsScaleToTheFontSize) {
  struct Case {
    std::uint32_t size;
    std::uint32_t width;
    std::uint32_t height;
  };
  // 'H' is 6 x 12 in its table, so the width is half the size: 18 gives 9 and 24 gives 12. Neither
  // side falls below 1, which is why the sizes 1 and 0 both give a 1 x 1 glyph.
  for (const Case& c : {Case{12, 6, 12}, Case{18, 9, 18}, Case{1, 1, 1}, Case{0, 1, 1}, Case{24, 12, 24}}) {
    SCOPED_TRACE(c.size);
    const auto font = Font::builtin(3, false, c.size);
    // Measured before the glyph is made, then drawn and measured again
    // from the made glyph.
    EXPECT_EQ(font->glyph_metrics(U'H').advance, static_cast<std::int32_t>(c.width));
    // The second pass asks for a glyph that the font has already made, and it must report the same
    // numbers as the first.
    for (int drawing = 0; drawing < 2; ++drawing) {
      const RenderedGlyph glyph = font->render_glyph(U'H');
      EXPECT_EQ(glyph.bitmap->width(), c.width);
      EXPECT_EQ(glyph.bitmap->height(), c.height);
      EXPECT_EQ(glyph.advance, static_cast<std::int32_t>(c.width));
    }
    EXPECT_EQ(font->glyph_metrics(U'H').advance, static_cast<std::int32_t>(c.width));
    EXPECT_EQ(font->glyph_metrics(U'H').height, static_cast<std::int32_t>(c.height));
  }
  // Nearest neighbour: at 24 every source pixel becomes a 2 x 2 block.
  const GlyphRecord record = *glyph_table(3).find(U'H');
  // The test keeps no hold on the font after this statement, so the rendered glyph has to keep its
  // bitmap usable on its own.
  const auto big = Font::builtin(3, false, 24)->render_glyph(U'H');
  // Target pixel (x, y) reads source pixel (x / 2, y / 2): columns 10 and 11 both read column 5. A
  // set bit becomes opaque white and a clear one 0.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(big.bitmap->pixel(x, y), record.pixel(x / 2, y / 2) ? 0xffffffffu : 0u) << x << "," << y;
}

TEST(BuiltinFontTest, EachGlyphIsScaledOncePerFont) {
  const auto font = Font::builtin(0, false, 12);
  const auto first = font->render_glyph(U'A').bitmap;
  // The bitmap handles are compared, not the pixels, so this holds only if the second call returns
  // the very same bitmap.
  EXPECT_EQ(font->render_glyph(U'A').bitmap, first);
  EXPECT_NE(font->render_glyph(U'B').bitmap, first);
  // Another size is another font with glyphs of its own.
  EXPECT_EQ(Font::builtin(0, false, 24)->render_glyph(U'A').bitmap->height(), 24u);
}

TEST(BuiltinFontTest, TableNamesGiveTheirSelectors) {
  EXPECT_EQ(builtin_selector_by_name("Shinonome Gothic"), 0);
  EXPECT_EQ(builtin_selector_by_name("WenQuanYi"), 5);
  EXPECT_EQ(builtin_selector_by_name("ttyp0"), 3);
  // Names must match in case too: "ttyp0" is selector 3, while "TTYP0" gives no selector rather
  // than a default one.
  EXPECT_EQ(builtin_selector_by_name("TTYP0"), std::nullopt);
  EXPECT_EQ(Font::builtin(2, false, 12)->name(), "RMG2000-compatible");
}

TEST(FontSelectionTest, EncodingsChooseTheBuiltinFonts) {
  // The first two choices differ in the last value alone, so Chinese and the other East Asian
  // encodings share their selectors and are told apart by that flag.
  const BuiltinFontChoice chinese{0, 1, true};
  const BuiltinFontChoice east_asian{0, 1, false};
  const BuiltinFontChoice western{3, 2, false};
  // Blanks around the name, here two spaces in front and a space and a tab behind, must not change
  // the answer.
  EXPECT_EQ(builtin_fonts_for_encoding("  CP936 \t"), chinese);
  EXPECT_EQ(builtin_fonts_for_encoding("GB18030"), chinese);
  EXPECT_EQ(builtin_fonts_for_encoding("Shift_JIS"), east_asian);
  EXPECT_EQ(builtin_fonts_for_encoding("ibm-943_P15A-2003"), east_asian);
  EXPECT_EQ(builtin_fonts_for_encoding("utf-8"), western);
  // An empty name is no error and gets the western choice, as do "utf-8" and "1252".
  EXPECT_EQ(builtin_fonts_for_encoding(""), western);
  EXPECT_EQ(builtin_fonts_for_encoding("1252"), western);
}

TEST(ExFontTest, LettersAndDirectCodesNameCells) {
  // Letters fill the cells row by row, 13 to a row, capitals first. 'B' is number 1, so row 0,
  // column 1. 'z' is number 51: 51 / 13 = 3 and 51 % 13 = 12.
  EXPECT_EQ(exfont_cell(U'B').row, 0);
  EXPECT_EQ(exfont_cell(U'B').column, 1);
  EXPECT_EQ(exfont_cell(U'z').row, 3);
  EXPECT_EQ(exfont_cell(U'z').column, 12);
  // A direct code carries the row in its high byte and the column in its low byte, so 0x0203 is
  // row 2, column 3.
  EXPECT_EQ(exfont_cell(kExFontCodeBase + 0x0203).row, 2);
  EXPECT_EQ(exfont_cell(kExFontCodeBase + 0x0203).column, 3);
  EXPECT_EQ(exfont_cell(0x10105).row, 1);  // low 16 bits
  EXPECT_EQ(exfont_cell(0x10105).column, 5);

  const auto sheet = test_text::exfont_sheet();
  const auto font = Font::exfont(sheet);
  EXPECT_EQ(font->name(), "exfont");
  const RenderedGlyph b = font->render_glyph(U'B');
  ASSERT_EQ(b.bitmap->width(), 12u);
  // Cell B is column 1 of row 0, so its pixels start at x = 12 in the sheet and must arrive
  // unchanged.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(b.bitmap->pixel(x, y), sheet->pixel(12 + x, y));
  EXPECT_FALSE(b.coloured);

  // Row 5 lies past the 48-pixel sheet: an empty cell that still advances.
  const RenderedGlyph past = font->render_glyph(kExFontCodeBase + 0x0500);
  // Row 5 would start at y = 5 x 12 = 60. The glyph still has its full size, so text after a
  // missing cell keeps its place.
  EXPECT_EQ(past.advance, 12);
  EXPECT_EQ(past.bitmap->width(), 12u);
  for (Pixel p : past.bitmap->pixels()) EXPECT_EQ(p, 0u);
  EXPECT_EQ(font->glyph_metrics(U'x').advance, 12);
}

TEST(ExFontTest, CellsWithTheirOwnColoursAreColoured) {
  // 156 x 48 pixels hold 13 columns and 4 rows of 12-pixel cells.
  auto sheet = Bitmap::create(156, 48, true);
  sheet->set_pixel(0, 0, 0xffffffffu);    // cell A: white only
  sheet->set_pixel(12, 0, 0xff000000u);   // cell B: black and a colour
  sheet->set_pixel(13, 0, 0xff2040ffu);
  // The colour bits equal those in cell B and only the alpha byte is 0, so this cell shows that
  // transparent pixels do not count.
  sheet->set_pixel(24, 0, 0x002040ffu);   // cell C: the colour is invisible
  const auto font = Font::exfont(sheet);
  EXPECT_FALSE(font->render_glyph(U'A').coloured);
  EXPECT_TRUE(font->render_glyph(U'B').coloured);
  EXPECT_FALSE(font->render_glyph(U'C').coloured);
}

TEST(TrueTypeFontTest, Rmg2000FamilyAdvancesBySix) {
  const auto font = test_text::truetype(test_text::test_font("rmg2000-test.ttf"), 24);
  ASSERT_TRUE(font);
  // std::get throws when the font is of another kind, so this line also checks that a TrueType
  // font was made.
  EXPECT_TRUE(std::get<Font::TrueType>(font->kind()).fixed_advance);
  // The narrow 'i' and the space advance by 6 as well, at a size of 24, so neither the outline nor
  // the size sets the step.
  for (char32_t c : {U'A', U'B', U'i', U' '}) EXPECT_EQ(font->glyph_metrics(c).advance, 6) << char(c);
  // The measured and the drawn advance have to agree, or text placed by the one would drift from
  // glyphs painted with the other.
  EXPECT_EQ(font->render_glyph(U'A').advance, 6);
  // Ascender 800, descender -200: the baseline lies at 4/5 of the size.
  EXPECT_EQ(std::get<Font::TrueType>(font->kind()).baseline, 19);
}

TEST(TrueTypeFontTest, DejaVuSansMetricsFollowTheBaselineRule) {
  const auto font = test_text::truetype(test_text::kDejaVuSans, 24);
  ASSERT_TRUE(font);
  const auto& face = std::get<Font::TrueType>(font->kind());
  // This family is not one of those with a fixed step, so the advances below come from the font
  // itself.
  EXPECT_FALSE(face.fixed_advance);
  // Ascender 1901, descender -483: 1901 / 2384 x 24 = 19.14.
  EXPECT_EQ(face.baseline, 19);
  // 'A' advances 1401 of 2048 units: 16.42 pixels.
  EXPECT_EQ(font->glyph_metrics(U'A'), (GlyphMetrics{16, 24}));
  // 569 x 24 / 2048 = 6.67 goes up to 7, while the 16.42 of 'A' goes down to 16: advances are
  // rounded to the nearest pixel, not cut.
  EXPECT_EQ(font->glyph_metrics(U'i').advance, 7);  // 569 units: 6.67

  // The bitmap's top lies y_offset above the line's top, so a letter that
  // stands on the baseline ends there, and a descender goes below it.
  for (char32_t c : {U'A', U'H', U'x'}) {
    const RenderedGlyph g = font->render_glyph(c);
    // The height less y_offset is the distance from the line's top down to the bitmap's bottom
    // edge, which must be 19 for a letter that stands on the baseline.
    EXPECT_EQ(static_cast<std::int32_t>(g.bitmap->height()) - g.y_offset, face.baseline) << char(c);
    EXPECT_EQ(g.line_height, 0);
  }
  const RenderedGlyph g = font->render_glyph(U'g');
  // The tail of 'g' has to reach more than 3 pixels below the baseline, that is past 22.
  EXPECT_GT(static_cast<std::int32_t>(g.bitmap->height()) - g.y_offset, face.baseline + 3);
  const RenderedGlyph h = font->render_glyph(U'H');
  EXPECT_GE(h.x_offset, 1);  // left bearing
  bool partial = false;
  const RenderedGlyph o = font->render_glyph(U'O');
  // The curves of 'O' cross pixels at a slant, so some of them must be covered in part. One such
  // pixel is enough.
  for (Pixel p : o.bitmap->pixels()) partial |= alpha(p) > 0 && alpha(p) < 255;
  EXPECT_TRUE(partial) << "coverage is anti-aliased";
}

TEST(TrueTypeFontTest, FallbackChainsEndInAdvanceZero) {
  // The CFF font is made first because a fallback is handed over when the font that uses it is
  // built. The chain is rmg, then cff, then nothing.
  const auto cff = test_text::truetype(test_text::test_font("cff-test.otf"), 16);
  const auto rmg = test_text::truetype(test_text::test_font("rmg2000-test.ttf"), 20, cff);
  // The helper returns null for a font it could not load, so both pointers are checked before use.
  ASSERT_TRUE(cff && rmg);
  // Neither face maps "Z": the chain ends at the CFF face's size.
  EXPECT_EQ(rmg->glyph_metrics(U'Z'), (GlyphMetrics{0, 16}));
  const RenderedGlyph none = rmg->render_glyph(U'Z');
  EXPECT_EQ(none.advance, 0);
  // A glyph that nobody answers still carries a bitmap, 0 pixels wide, so reading its size here
  // needs no test for null.
  EXPECT_EQ(none.bitmap->width(), 0u);
  // Surrogates and values beyond Unicode are asked as U+FFFD.
  EXPECT_EQ(rmg->glyph_metrics(0xD800).advance, 0);
  // 0x110000 is the first value past U+10FFFF, the end of Unicode.
  EXPECT_EQ(rmg->glyph_metrics(0x110000).advance, 0);
  // A built-in font at the end answers everything.
  const auto with_builtin = test_text::truetype(test_text::test_font("cff-test.otf"), 16, Font::builtin(3, false, 12));
  // The metrics are those of the font that answers: the height is the built-in font's 12, not the
  // 16 of the face that was asked first.
  EXPECT_EQ(with_builtin->glyph_metrics(U'Z'), (GlyphMetrics{6, 12}));
  EXPECT_EQ(with_builtin->render_glyph(U'Z').bitmap->width(), 6u);
}

TEST(TrueTypeFontTest, CffFaceRenders) {
  const auto font = test_text::truetype(test_text::test_font("cff-test.otf"), 20);
  ASSERT_TRUE(font);
  EXPECT_FALSE(std::get<Font::TrueType>(font->kind()).fixed_advance);
  // 560 x 20 / 1000 = 11.2, rounded to 11.
  EXPECT_EQ(font->glyph_metrics(U'B').advance, 11);  // 560 of 1000 units
  const RenderedGlyph b = font->render_glyph(U'B');
  ASSERT_GT(b.bitmap->width(), 0u);
  std::uint32_t opaque = 0;
  // Each comparison adds 0 or 1. More than 50 fully opaque pixels show that the strokes are
  // filled, which a faint or outlined shape would not reach.
  for (Pixel p : b.bitmap->pixels()) opaque += alpha(p) == 255;
  EXPECT_GT(opaque, 50u);

  // Family names come decoded from the name table's UTF-16 records.
  const auto face = TrueTypeFace::load(test_text::file(test_text::test_font("cff-test.otf")), 20);
  ASSERT_TRUE(face);
  const std::vector<std::string> names = (*face)->family_names();
  // The loop below would pass on an empty list, so the list is checked first.
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names) EXPECT_EQ(name, "Corvalen CFF Test");
}

TEST(TrueTypeFontTest, GarbageGivesTheParseError) {
  const std::vector<std::uint8_t> garbage(4096, 0x5a);
  const auto font = Font::from_truetype(garbage, 12, nullptr, "junk");
  ASSERT_FALSE(font);
  // The message is a fixed prefix followed by the reason. Input with bytes in no known format and
  // input with no bytes at all give different reasons.
  EXPECT_EQ(font.error(), "TTF/OTF parse failed: unknown file format");
  EXPECT_EQ(Font::from_truetype({}, 12, nullptr, "empty").error(), "TTF/OTF parse failed: invalid argument");
}

// The pixels a draw changed on a transparent canvas.
std::vector<bool> painted(const Bitmap& canvas) {
  // The mask keeps the pixels in row order and forgets their colours, so two draws in different
  // colours can be compared by shape. It has to start from a canvas of zeros.
  std::vector<bool> mask;
  for (Pixel p : canvas.pixels()) mask.push_back(p != 0);
  return mask;
}

TEST(GlyphPaintTest, PlainColourThroughCoverage) {
  const auto font = Font::builtin(3, false, 12);
  auto canvas = Bitmap::create(20, 20, true);
  EXPECT_EQ(font->draw_glyph(*canvas, 2, 3, 0xff0000ffu, U'\n'), (DrawnSize{0, 0}));
  EXPECT_EQ(font->draw_glyph(*canvas, 2, 3, 0xff0000ffu, 127), (DrawnSize{0, 0}));
  // Both control characters, the newline and 127, are drawn before this check, so it covers the
  // two calls at once. The canvas has 20 x 20 = 400 pixels.
  EXPECT_EQ(painted(*canvas), std::vector<bool>(400, false));
  // The size holds the advance as its width and 0 as its height, although twelve rows are painted.
  // A caller can't learn the line height from it.
  EXPECT_EQ(font->draw_glyph(*canvas, 2, 3, 0xff0000ffu, U'H'), (DrawnSize{6, 0}));
  const GlyphRecord record = *glyph_table(3).find(U'H');
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(canvas->pixel(2 + x, 3 + y), record.pixel(x, y) ? 0xff0000ffu : 0u);
}

TEST(GlyphPaintTest, SystemColoursWrapAndMinusOneDropsTheShadow) {
  const auto system = test_text::system_graphic();
  // 12 is the tables' own size and 18 a scaled one, so the rules below are checked for both kinds
  // of glyph.
  for (std::uint32_t size : {12u, 18u}) {
    SCOPED_TRACE(size);
    const auto font = Font::builtin(3, false, size);
    auto three = Bitmap::create(30, 30, true);
    auto twenty_three = Bitmap::create(30, 30, true);
    font->draw_glyph_system_color(*three, 4, 4, *system, 3, U'W');
    font->draw_glyph_system_color(*twenty_three, 4, 4, *system, 23, U'W');
    // 23 mod 20 = 3, so the two canvases must agree in every pixel, colours and shadow included.
    EXPECT_EQ(std::vector<Pixel>(three->pixels().begin(), three->pixels().end()),
              std::vector<Pixel>(twenty_three->pixels().begin(), twenty_three->pixels().end()));
    auto minus_three = Bitmap::create(30, 30, true);
    // In C++ -17 % 20 is -17, so a plain remainder would not lead to colour 3.
    font->draw_glyph_system_color(*minus_three, 4, 4, *system, -17, U'W');  // -17 mod 20 = 3
    EXPECT_EQ(painted(*minus_three), painted(*three));

    // -1 paints exactly the glyph's coverage: no shadow.
    auto shadow_colour = Bitmap::create(30, 30, true);
    auto plain = Bitmap::create(30, 30, true);
    font->draw_glyph_system_color(*shadow_colour, 4, 4, *system, -1, U'W');
    // draw_glyph paints the coverage in a single colour and no shadow, which makes this canvas the
    // measure for the one above.
    font->draw_glyph(*plain, 4, 4, 0xffffffffu, U'W');
    EXPECT_EQ(painted(*shadow_colour), painted(*plain));
    // This keeps the check before it meaningful: colour 3 does paint more than the coverage, so a
    // missing shadow can be seen.
    EXPECT_NE(painted(*three), painted(*plain));
  }
  // At size 12 the text takes columns 2..13 and rows 4..15 of the square.
  const auto font = Font::builtin(3, false, 12);
  auto canvas = Bitmap::create(20, 20, true);
  font->draw_glyph_system_color(*canvas, 0, 0, *system, 12, U'H');
  const GlyphRecord record = *glyph_table(3).find(U'H');
  // The square of colour 12 has its corner at (32, 64), so text pixel (0, 0) takes its colour from
  // (34, 68). Clear bits are left out because the shadow may show there.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 6; ++x)
      if (record.pixel(x, y)) {
        EXPECT_EQ(canvas->pixel(x, y), system->pixel(32 + 2 + x, 64 + 4 + y));
      }
}

TEST(GlyphPaintTest, ColouredExFontCellsAreBlittedUnchanged) {
  auto sheet = Bitmap::create(156, 48, true);
  sheet->set_pixel(0, 0, 0xff2040ffu);
  const auto font = Font::exfont(sheet);
  auto canvas = Bitmap::create(20, 20, true);
  // Colour 0 is passed but leaves no mark, since a coloured cell keeps the colours of its sheet.
  EXPECT_EQ(font->draw_glyph_system_color(*canvas, 3, 3, *test_text::system_graphic(), 0, U'A'),
            (DrawnSize{12, 0}));
  EXPECT_EQ(canvas->pixel(3, 3), 0xff2040ffu);
  // The single pixel lies at (3, 3), so a shadow one pixel to the right and down would land here.
  EXPECT_EQ(canvas->pixel(4, 4), 0u) << "no shadow";
}

}  // namespace
}  // namespace corvalen::gfx
