// The BMP reader: headers, every supported depth and compression, masks,
// the palette's colour key, row order, truncation and run-length streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image/bmp.hpp"
#include "gfx/image/bmp_rle.hpp"
#include "gfx/image_test_helpers.hpp"
#include "support/image/bmp_writer.hpp"

namespace corvalen::gfx {
namespace {

using test::BmpSpec;
using test::bmp_rows;
using test::write_bmp;

// Zero in all four channels. This is the value of a pixel that was never written, and it differs
// from a see-through palette colour, which keeps its red, green and blue and loses just its alpha.
constexpr Pixel kClear = 0;
// Takes 0xRRGGBB, the order in which the specs below write their colours. A Pixel is laid out the
// other way round, with red in the low byte and alpha in the high one, so opaque(0xFF0000) is
// 0xFF0000FF.
constexpr Pixel opaque(std::uint32_t rgb) { return rgba(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255); }

// A 2 x 2 8-bit image with a small palette.
BmpSpec indexed_spec(int bpp, std::vector<std::uint32_t> indexes, std::uint32_t width = 2, std::int32_t height = 2) {
  BmpSpec spec;
  spec.width = static_cast<std::int32_t>(width);
  spec.height = height;
  spec.bpp = static_cast<std::uint16_t>(bpp);
  spec.palette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
  // Must agree with the palette above: a test that replaces the palette and wants further entries
  // read has to raise this count as well.
  spec.colours_used = 4;
  // The indexes are given in stored order. With a positive height the first `width` of them form
  // the bottom row of the image, so {1, 2, 3, 0} at width 2 decodes as 3 0 above 1 2.
  spec.pixel_data = bmp_rows(width, bpp, indexes);
  return spec;
}

// A failed decode is recorded with its error text and gives an empty image, so the test goes on
// and its pixel comparison fails too.
DecodedImage decoded(const BmpSpec& spec, bool transparent) {
  auto image = decode_bmp(write_bmp(spec), transparent);
  EXPECT_TRUE(image) << error_text(image);
  return image.value_or(DecodedImage{});
}

// Apart from the two-byte file, the cases start from a valid 2 x 2 8-bit file that is then
// damaged, so the error comes from the change. Size errors are a kind of their own and carry no
// decode prefix. A width of -3 is reported as 0, while a height of -7 is reported as 7, because
// the sign of the height just gives the row order.
TEST(BmpTest, RefusedFilesGiveTheirErrors) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // The change is made to the spec before the bytes are written, so the rest of the file stays
  // consistent with it.
  auto with = [](auto change) {
    BmpSpec spec = indexed_spec(8, {1, 2, 3, 0});
    change(spec);
    return write_bmp(spec);
  };
  std::vector<std::uint8_t> short_file = write_bmp(indexed_spec(8, {1, 2, 3, 0}));
  // One byte short of the 14-byte file header plus the smallest DIB header, which has 12 bytes.
  short_file.resize(25);
  std::vector<std::uint8_t> past_end = write_bmp(indexed_spec(8, {1, 2, 3, 0}));
  // Byte 10 is the low byte of the little-endian pixel data offset. The offset becomes 255, while
  // the file has 14 + 40 + 16 + 8 = 78 bytes.
  past_end[10] = 0xFF;
  const Case cases[] = {
      {"two bytes", {'B', 'M'}, decode_text("not a valid BMP file")},
      {"25 bytes", short_file, decode_text("not a valid BMP file")},
      {"header 24", with([](BmpSpec& s) { s.header_size = 24; }), decode_text("unsupported BMP DIB header size: 24")},
      {"two planes", with([](BmpSpec& s) { s.planes = 2; }), decode_text("BMP planes is not 1: 2")},
      {"negative width", with([](BmpSpec& s) { s.width = -3; s.height = -7; }), "invalid dimensions: 0x7"},
      {"zero height", with([](BmpSpec& s) { s.height = 0; }), "invalid dimensions: 2x0"},
      {"core zero width", with([](BmpSpec& s) { s.header_size = 12; s.width = 0; }), "invalid dimensions: 0x2"},
      {"offset past end", past_end, decode_text("BMP pixel offset past end of file")},
      {"8 bpp RLE4", with([](BmpSpec& s) { s.compression = 2; }), decode_text("unsupported BMP format: 8 bpp, compression 2")},
      {"2 bpp", with([](BmpSpec& s) { s.bpp = 2; }), decode_text("unsupported BMP format: 2 bpp, compression 0")},
      {"24 bpp fields", with([](BmpSpec& s) { s.bpp = 24; s.compression = 3; }),
       decode_text("unsupported BMP format: 24 bpp, compression 3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error_text(decode_bmp(c.bytes, true)), c.error);
  }
}

TEST(BmpTest, PaletteDepthsReadTheMostSignificantBitsFirst) {
  // Bottom-up: the first stored row is the image's last.
  for (const int bpp : {1, 4, 8}) {
    SCOPED_TRACE(bpp);
    // Rows of three pixels end inside a byte. At 1 bpp the stored rows 1 0 0 and 1 1 1 are the
    // bytes 0x80 and 0xE0 before padding; a reader starting from the lowest bit would take the
    // first row as 0 0 0.
    BmpSpec spec = indexed_spec(bpp, {1, 0, 0, 1, 1, 1}, 3);
    // At 4 bpp the row 1 2 3 is stored as 0x12 0x30, so the high nibble has to come first. The
    // depths of 4 and 8 share one expected image.
    if (bpp > 1) spec.pixel_data = bmp_rows(3, bpp, std::vector<std::uint32_t>{1, 2, 3, 3, 2, 0});
    const DecodedImage image = decoded(spec, false);
    ASSERT_EQ(image.pixels.size(), 6u);
    if (bpp == 1) {
      EXPECT_EQ(image.pixels, (std::vector<Pixel>{opaque(0xFF0000), opaque(0xFF0000), opaque(0xFF0000),
                                                  opaque(0xFF0000), opaque(0x102030), opaque(0x102030)}));
    } else {
      EXPECT_EQ(image.pixels, (std::vector<Pixel>{opaque(0x0000FF), opaque(0x00FF00), opaque(0x102030),
                                                  opaque(0xFF0000), opaque(0x00FF00), opaque(0x0000FF)}));
    }
  }
}

// The key works on the index and clears just the alpha, so the pixel still holds 0x102030 beneath.
// The stored rows 0 1 and 2 0 come out as 2 0 above 0 1, which puts the two keyed pixels in the
// middle of the list.
TEST(BmpTest, IndexZeroIsSeeThroughOnlyWithTransparency) {
  const BmpSpec spec = indexed_spec(4, {0, 1, 2, 0});
  const DecodedImage keyed = decoded(spec, true);
  EXPECT_EQ(keyed.pixels, (std::vector<Pixel>{opaque(0x00FF00), with_alpha(opaque(0x102030), 0),
                                              with_alpha(opaque(0x102030), 0), opaque(0xFF0000)}));
  for (const Pixel p : decoded(spec, false).pixels) EXPECT_EQ(alpha(p), 255u);
}

// A later entry with the colour of entry 0 has the lowest bit of its blue inverted, here 0xFF to
// 0xFE, so that its pixels keep a different colour from those of index 0. This happens with and
// without transparency. The stored rows 0 5 and 1 5 decode as 1 5 above 0 5.
TEST(BmpTest, EntriesEqualToEntryZeroGetTheirBlueFlipped) {
  BmpSpec spec = indexed_spec(8, {0, 5, 1, 5});
  spec.palette = {0xFF00FF, 0x000000, 0, 0, 0, 0xFF00FF};
  spec.colours_used = 6;
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    const DecodedImage image = decoded(spec, transparent);
    EXPECT_EQ(image.pixels[1], opaque(0xFF00FE));  // index 5
    EXPECT_EQ(image.pixels[2], transparent ? 0x00FF00FFu : opaque(0xFF00FF));  // index 0
    EXPECT_EQ(image.pixels[3], opaque(0xFF00FE));
  }
}

TEST(BmpTest, PaletteSizeFollowsColoursUsedAndTheFile) {
  // Colours-used 2 makes index 3 lie past the palette: opaque black.
  BmpSpec spec = indexed_spec(8, {3, 1, 2, 0});
  spec.colours_used = 2;
  // The stored rows 3 1 and 2 0 decode as 2 0 above 3 1, so position 2 holds index 3. It reads
  // black although the spec's palette still has blue there, because the count ends the palette at
  // two entries.
  EXPECT_EQ(decoded(spec, true).pixels[2], opaque(0x000000));
  // A count above 256 is capped at 256 entries.
  spec.colours_used = 300;
  spec.palette.assign(256, 0x123456);
  // The last entry alone has another colour, so finding it proves that the palette was read up to
  // entry 255.
  spec.palette[255] = 0xABCDEF;
  spec.pixel_data = bmp_rows(2, 8, std::vector<std::uint32_t>{255, 255, 255, 255});
  EXPECT_EQ(decoded(spec, true).pixels[0], opaque(0xABCDEF));
}

TEST(BmpTest, CoreHeaderPaletteEntryCutByTheFileReadsBlack) {
  // 1 bit, 3-byte entries: entry 0 is blue 0x80, entry 1 lacks its red
  // byte. The pixel data starts at entry 0, whose first byte (0x80) makes
  // the only pixel index 1.
  BmpSpec spec;
  // The 12-byte header follows the 14-byte file header, so the palette starts at byte 26.
  spec.header_size = 12;
  spec.width = 1;
  spec.height = 1;
  spec.bpp = 1;
  spec.palette = {0x000080};
  // These two bytes follow entry 0 directly and are therefore read as the blue and green of entry
  // 1. The file ends where its red would be, and the entry as a whole becomes black, not 0x006677.
  spec.pixel_data = {0x77, 0x66};
  auto bytes = write_bmp(spec);
  // Moves the pixel data offset back onto the palette at byte 26. The top bit of 0x80 is set,
  // which gives index 1 for the single pixel.
  bytes[10] = 26;
  auto image = decode_bmp(bytes, false);
  ASSERT_TRUE(image) << error_text(image);
  EXPECT_EQ(image->pixels, std::vector<Pixel>{opaque(0x000000)});
}

TEST(BmpTest, FieldsOutsideTheFileReadAsMissing) {
  // A header size near 4 GiB puts every palette entry past the file: all
  // black, so entries after the first get blue 1.
  auto huge_header = write_bmp(indexed_spec(8, {0, 1, 1, 0}));
  // Bytes 14 to 17 hold the header size, which becomes 0xFFFFFFF0. Entry 1 would then lie at 14 +
  // 0xFFFFFFF0 + 4; in 32-bit arithmetic that wraps round to 2 and would read bytes of the file
  // header, so the position has to be computed in a wider type.
  for (int i = 0; i < 4; ++i) huge_header[14 + static_cast<std::size_t>(i)] = i == 0 ? 0xF0 : 0xFF;
  auto image = decode_bmp(huge_header, false);
  ASSERT_TRUE(image) << error_text(image);
  EXPECT_EQ(image->pixels, (std::vector<Pixel>{opaque(0x000001), opaque(0x000000), opaque(0x000000), opaque(0x000001)}));

  // Bit fields cut after the red and green masks: blue reads 0. The pixel
  // data starts at the red mask, so the pixel's value is 0x000F.
  BmpSpec fields;
  fields.width = 1;
  fields.height = 1;
  fields.bpp = 16;
  fields.compression = 3;
  fields.masks = std::array<std::uint32_t, 4>{0x000F, 0x00F0, 0x0F00, 0};
  auto cut = write_bmp(fields);
  // The masks start at byte 14 + 40 = 54. Keeping 62 bytes leaves red at 54 to 57 and green at 58
  // to 61, and cuts off blue.
  cut.resize(62);
  // The pixel is now the first two bytes of the red mask, 0F 00. All four bits of the red field
  // are set, which scales to 0xFF, and no bit of the green field is.
  cut[10] = 54;
  auto masked = decode_bmp(cut, false);
  ASSERT_TRUE(masked) << error_text(masked);
  EXPECT_EQ(masked->pixels, std::vector<Pixel>{rgba(0xFF, 0, 0, 255)});
}

// A field shorter than a byte is placed twice: at the top of the byte, and again at the bottom
// with its surplus low bits dropped. Five bits 00001 give 0x08; three bits 101 give 101 00 101,
// which is 0xA5. The gap stays zero, so a single set bit gives 0x81 and not 0xFF. A field longer
// than a byte keeps its top eight bits: 0x181 in nine bits gives 0xC0.
TEST(BmpTest, SixteenBitMasksScaleShortFieldsByRepeatingTheirBits) {
  struct Case {
    const char* what;
    std::uint32_t header_size;
    std::uint32_t compression;
    std::array<std::uint32_t, 4> masks;
    std::uint32_t value;
    bool transparent;
    Pixel expected;
  };
  // With compression 0 the fields are 5-5-5 and there is no alpha. The fourth mask counts with a
  // 56-byte header but not with a 40-byte one, and then only if transparency was asked for;
  // otherwise the pixel is opaque.
  const Case cases[] = {
      {"555 white", 40, 0, {}, 0x7FFF, true, 0xFFFFFFFF},
      {"555 red 1", 40, 0, {}, 0x0400, true, rgba(0x08, 0, 0, 255)},
      {"565", 40, 3, {0xF800, 0x07E0, 0x001F, 0}, 0x07E0, true, rgba(0, 0xFF, 0, 255)},
      {"alpha 1 bit", 56, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x8000, true, rgba(0, 0, 0, 0x81)},
      {"alpha clear", 56, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x7FFF, true, rgba(255, 255, 255, 0)},
      {"alpha unused", 56, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x0000, false, rgba(0, 0, 0, 255)},
      {"alpha ignored in 40", 40, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x8000, true, rgba(0, 0, 0, 255)},
      {"3-bit field", 108, 3, {0x0007, 0, 0, 0}, 0x0005, false, rgba(0xA5, 0, 0, 255)},
      {"9-bit field", 108, 3, {0x01FF, 0, 0, 0}, 0x0181, false, rgba(0xC0, 0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpSpec spec;
    spec.header_size = c.header_size;
    spec.width = 1;
    spec.height = 1;
    spec.bpp = 16;
    spec.compression = c.compression;
    // Compression 0 leaves the masks unset, so these cases rest on the reader's own default
    // fields.
    if (c.compression == 3) spec.masks = c.masks;
    spec.pixel_data = bmp_rows(1, 16, std::vector<std::uint32_t>{c.value});
    EXPECT_EQ(decoded(spec, c.transparent).pixels.at(0), c.expected);
  }
}

TEST(BmpTest, ThirtyTwoBitAlphaCountsOnlyWhenSomeFourthByteIsSet) {
  BmpSpec spec;
  spec.width = 2;
  spec.height = 1;
  spec.bpp = 32;
  spec.pixel_data = bmp_rows(2, 32, std::vector<std::uint32_t>{0x00112233, 0x00445566});
  EXPECT_EQ(decoded(spec, true).pixels, (std::vector<Pixel>{opaque(0x112233), opaque(0x445566)}));
  // One non-zero fourth byte anywhere makes the fourth bytes of the whole image count. The first
  // pixel, opaque a moment ago with the same bytes, now becomes see-through.
  spec.pixel_data = bmp_rows(2, 32, std::vector<std::uint32_t>{0x00112233, 0x80445566});
  EXPECT_EQ(decoded(spec, true).pixels, (std::vector<Pixel>{with_alpha(opaque(0x112233), 0), with_alpha(opaque(0x445566), 0x80)}));
  EXPECT_EQ(decoded(spec, false).pixels, (std::vector<Pixel>{opaque(0x112233), opaque(0x445566)}));
  // Bit fields: the alpha mask counts whenever it is set.
  spec.compression = 3;
  // The alpha mask needs the longer header; with 40 bytes it would be ignored.
  spec.header_size = 56;
  // These masks put red in the lowest byte, the reverse of the usual order, so 0x00112233 has red
  // 0x33 and blue 0x11.
  spec.masks = std::array<std::uint32_t, 4>{0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
  spec.pixel_data = bmp_rows(2, 32, std::vector<std::uint32_t>{0x00112233, 0x7F445566});
  EXPECT_EQ(decoded(spec, true).pixels, (std::vector<Pixel>{rgba(0x33, 0x22, 0x11, 0), rgba(0x66, 0x55, 0x44, 0x7F)}));
}

TEST(BmpTest, RowsAreStoredBottomUpUnlessTheHeightIsNegative) {
  BmpSpec spec;
  spec.width = 1;
  spec.height = 2;
  spec.bpp = 24;
  spec.pixel_data = bmp_rows(1, 24, std::vector<std::uint32_t>{0x111111, 0x222222});
  EXPECT_EQ(decoded(spec, false).pixels, (std::vector<Pixel>{opaque(0x222222), opaque(0x111111)}));
  // The stored bytes stay the same and just the sign changes, so the swap of the two rows comes
  // from the height alone.
  spec.height = -2;
  EXPECT_EQ(decoded(spec, false).pixels, (std::vector<Pixel>{opaque(0x111111), opaque(0x222222)}));
}

TEST(BmpTest, MissingRowsAreFilledPerDepth) {
  // Three rows of width 1 (4 bytes each); the data ends inside the third.
  struct Case {
    int bpp;
    std::uint32_t compression;
    bool transparent;
    Pixel missing;
  };
  // The fill depends on the depth: palette entry 0 with its key for 8 bpp, opaque black for 16 and
  // 32 bpp, zero alpha where an alpha mask is in use, and fully clear for 24 bpp even without
  // transparency.
  const Case cases[] = {
      {8, 0, true, with_alpha(opaque(0x102030), 0)},
      {8, 0, false, opaque(0x102030)},
      {16, 0, true, rgba(0, 0, 0, 255)},
      {16, 3, true, rgba(0, 0, 0, 0)},  // with an alpha mask
      {24, 0, false, kClear},
      {32, 0, false, rgba(0, 0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bpp, compression " << c.compression);
    // The value 1 makes a stored pixel differ from the fill in every case, which the EXPECT_NE
    // below relies on.
    BmpSpec spec = indexed_spec(c.bpp, {1, 1, 1}, 1, 3);
    if (c.bpp > 8) spec.palette.clear();
    if (c.compression == 3) {
      spec.header_size = 56;
      spec.compression = 3;
      spec.masks = std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0x8000};
    }
    // Leaves 11 of 12 bytes. At 8 bpp the lost byte is mere padding, yet the row still counts as
    // missing: a row is used only when its full four bytes are there. Bottom-up, the third stored
    // row is image row 0.
    spec.pixel_data.resize(spec.pixel_data.size() - 1);
    const DecodedImage image = decoded(spec, c.transparent);
    ASSERT_EQ(image.pixels.size(), 3u);
    EXPECT_EQ(image.pixels[0], c.missing);
    EXPECT_NE(image.pixels[2], c.missing);
    EXPECT_EQ(image.pixels[1], image.pixels[2]);
    // The filled rows are reported as one band of their colour.
    EXPECT_EQ(image.uniform.first, 0u);
    EXPECT_EQ(image.uniform.count, 1u);
    EXPECT_EQ(image.uniform.colour, c.missing);
  }
}

TEST(BmpTest, MissingRowsOfAHugeImageAreOneBandAtEitherEnd) {
  // 5 x 400,000 pixels declared, two rows stored: 1 2 1 2 1, then 3 0 3 0 3.
  for (const bool top_down : {false, true}) {
    SCOPED_TRACE(top_down);
    BmpSpec spec = indexed_spec(8, {1, 2, 1, 2, 1, 3, 0, 3, 0, 3}, 5, top_down ? -400000 : 400000);
    const DecodedImage image = decoded(spec, true);
    ASSERT_EQ(image.pixels.size(), 2000000u);
    const Pixel missing = with_alpha(opaque(0x102030), 0);
    // The stored rows take image rows 0 and 1 when the file is top-down, so the band starts at row
    // 2; bottom-up they take the last two rows and the band starts at the top.
    EXPECT_EQ(image.uniform.first, top_down ? 2u : 0u);
    EXPECT_EQ(image.uniform.count, 399998u);
    EXPECT_EQ(image.uniform.colour, missing);

    const std::vector<Pixel> first_stored = {opaque(0xFF0000), opaque(0x00FF00), opaque(0xFF0000), opaque(0x00FF00),
                                             opaque(0xFF0000)};
    // This row contains the fill colour itself, since index 0 is see-through here. It must still
    // stay out of the band, whose count is 400,000 - 2.
    const std::vector<Pixel> second_stored = {opaque(0x0000FF), missing, opaque(0x0000FF), missing, opaque(0x0000FF)};
    std::vector<Pixel> expected = top_down ? first_stored : second_stored;
    const std::vector<Pixel>& below = top_down ? second_stored : first_stored;
    expected.insert(expected.end(), below.begin(), below.end());
    const std::size_t given_start = top_down ? 0 : std::size_t{399998} * 5;
    EXPECT_EQ(std::vector<Pixel>(image.pixels.begin() + given_start, image.pixels.begin() + given_start + 10), expected);
    const auto band = image.pixels.begin() + std::size_t{image.uniform.first} * 5;
    // Checks that the pixels of the band were really written, as the band is a hint beside the
    // pixels and not a replacement for them.
    EXPECT_EQ(std::count(band, band + 399998 * 5, missing), 399998 * 5);
  }
}

// Run-length streams, decoded straight into a 4 x 2 buffer.
struct RleCase {
  const char* what;
  bool four_bit;
  std::vector<std::uint8_t> stream;
  // Indexes of the image rows from the top; -1 for never written.
  std::vector<int> expected;
  // Rows after the last one the stream reached, which lie at the top.
  std::uint32_t untouched_rows;
};

TEST(BmpTest, RunLengthStreams) {
  // Writing starts in the bottom row, which is the second half of each expected list. In "delta",
  // 00 02 02 01 moves two right and one up, and 01 03 then writes index 3 there. A run longer than
  // the row is clipped, and later runs in that row are dropped instead of wrapping. Absolute
  // indexes beyond the data read as 0, whereas a lone count byte writes nothing. Absolute runs are
  // padded to an even number of bytes: the five nibbles 31 20 10 take three bytes, and EE is
  // skipped.
  const RleCase cases[] = {
      {"run and stop", false, {0x03, 0x02, 0x00, 0x01, 0x02, 0x03}, {-1, -1, -1, -1, 2, 2, 2, -1}, 1},
      {"end of line", false, {0x01, 0x01, 0x00, 0x00, 0x02, 0x02}, {2, 2, -1, -1, 1, -1, -1, -1}, 0},
      {"delta", false, {0x00, 0x02, 0x02, 0x01, 0x01, 0x03}, {-1, -1, 3, -1, -1, -1, -1, -1}, 0},
      {"delta cut", false, {0x01, 0x01, 0x00, 0x02, 0x01}, {-1, -1, -1, -1, 1, -1, -1, -1}, 1},
      {"over-long run", false, {0x09, 0x02, 0x01, 0x03}, {-1, -1, -1, -1, 2, 2, 2, 2}, 1},
      {"odd absolute run padded", false, {0x00, 0x03, 0x01, 0x02, 0x03, 0xEE, 0x01, 0x01},
       {-1, -1, -1, -1, 1, 2, 3, 1}, 1},
      {"absolute run past the data", false, {0x00, 0x04, 0x02}, {-1, -1, -1, -1, 2, 0, 0, 0}, 1},
      {"pair cut", false, {0x02, 0x01, 0x01}, {-1, -1, -1, -1, 1, 1, -1, -1}, 1},
      {"last row ends it", false, {0x00, 0x00, 0x00, 0x00, 0x04, 0x01}, {-1, -1, -1, -1, -1, -1, -1, -1}, 0},
      {"nibble run", true, {0x03, 0x12, 0x00, 0x01}, {-1, -1, -1, -1, 1, 2, 1, -1}, 1},
      {"nibble absolute run padded", true, {0x00, 0x05, 0x31, 0x20, 0x10, 0xEE, 0x00, 0x00, 0x01, 0x30},
       {3, -1, -1, -1, 3, 1, 2, 0}, 0},
  };
  BmpPalette palette;
  palette.size = 4;
  // The red of each colour is its index times 0x11, so the loop below can get the index back from
  // the pixel.
  palette.colours = {opaque(0x000000), opaque(0x111111), opaque(0x222222), opaque(0x333333)};
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The decoders leave pixels that the stream skips as they are, so the buffer must start out
    // clear.
    std::vector<Pixel> pixels(8, 0);
    const BmpRowOrder order{4, 2, false};
    const UniformRows untouched = c.four_bit ? decode_rle4(c.stream, palette, order, pixels)
                                             : decode_rle8(c.stream, palette, order, pixels);
    std::vector<int> indexes;
    // Index 0 is opaque black, which is not zero because of its alpha. That keeps a written index
    // 0 apart from a pixel never written, shown as -1.
    for (const Pixel p : pixels) indexes.push_back(p == 0 ? -1 : static_cast<int>(red(p) / 0x11));
    EXPECT_EQ(indexes, c.expected);
    EXPECT_EQ(untouched.first, 0u);
    EXPECT_EQ(untouched.count, c.untouched_rows);
    EXPECT_EQ(untouched.colour, kClear);
  }
}

TEST(BmpTest, RunLengthFilesKeepUnwrittenPixelsClear) {
  // An RLE8 stream on a 2-pixel-wide image, 03 05 00 01: two pixels of
  // index 5 in the first stored row, then the end.
  BmpSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.bpp = 8;
  spec.compression = 1;
  spec.palette = {0, 0, 0, 0, 0, 0xABCDEF};
  spec.pixel_data = {0x03, 0x05, 0x00, 0x01};
  // The run of three is clipped to the width of two. The upper row was never reached and stays
  // clear even though transparency is off.
  EXPECT_EQ(decoded(spec, false).pixels, (std::vector<Pixel>{kClear, kClear, opaque(0xABCDEF), opaque(0xABCDEF)}));
  spec.bpp = 4;
  spec.compression = 2;
  spec.pixel_data = {0x02, 0x50, 0x00, 0x01};
  // The byte 0x50 gives index 5 and then index 0. The last pixel is a written one: entry 0 is
  // black, so with its alpha cleared it has the same value as an unwritten pixel.
  EXPECT_EQ(decoded(spec, true).pixels, (std::vector<Pixel>{kClear, kClear, opaque(0xABCDEF), with_alpha(0, 0)}));
}

}  // namespace
}  // namespace corvalen::gfx
