// The format choice of decode_image, what it does with the caller's flags,
// the error texts, and the one size cap of all readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/image/decode_image.hpp"
#include "gfx/image_test_helpers.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/image/bmp_writer.hpp"
#include "support/image/png.hpp"
#include "support/image/png_chunks.hpp"

namespace corvalen::gfx {
namespace {

std::vector<std::uint8_t> tiny_png() {
  const std::vector<std::uint32_t> pixels = {0xFF0000FF};
  return test::encode_png(test::rgba_png(1, 1, pixels)).value();
}

std::vector<std::uint8_t> tiny_bmp() {
  test::BmpSpec spec;
  spec.width = 1;
  spec.height = 1;
  spec.pixel_data = test::bmp_rows(1, 24, std::vector<std::uint32_t>{0x0000FF});
  return test::write_bmp(spec);
}

TEST(ImageErrorTest, DisplayTexts) {
  // The size error has no prefix, unlike the other two kinds. Tests that expect it therefore
  // compare the bare text, while decode errors go through decode_text.
  EXPECT_EQ(fmt::format("{}", ImageError::invalid_dimensions(0, 7)), "invalid dimensions: 0x7");
  EXPECT_EQ(fmt::format("{}", ImageError::decode("bad")), "image decode error: bad");
  EXPECT_EQ(fmt::format("{}", ImageError{ImageError::Vfs{vfs::VfsError::path_not_found("a/b")}}),
            "VFS error: path not found: a/b");
}

TEST(DecodeImageTest, FormatIsChosenByTheFirstBytes) {
  // Byte 0 is not examined by the choice: the PNG reader gets the file.
  auto not_quite_png = tiny_png();
  // Bytes 1 to 3 still say PNG, so the PNG reader is chosen, and it is that reader which then
  // refuses the signature.
  not_quite_png[0] = 'Z';
  // The 769 bytes are 256 palette entries of three bytes and one index for the single pixel.
  auto xyz = test::write_xyz(1, 1, std::vector<std::uint8_t>(769, 0));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty: decodes; else the start of the error text
  };
  // Two bytes are enough to choose the BMP reader, which then reports the short file itself. The
  // three bytes 0, P, N do not complete the PNG mark, so no reader is chosen.
  const Case cases[] = {
      {"png", tiny_png(), ""},
      {"byte 0 unexamined", not_quite_png, decode_text("PNG header error: ")},
      {"bmp", tiny_bmp(), ""},
      {"xyz", xyz, ""},
      {"BM alone", {'B', 'M'}, decode_text("not a valid BMP file")},
      {"BM and a byte", {'B', 'M', 0}, decode_text("not a valid BMP file")},
      {"one byte", {'B'}, decode_text("unsupported image magic header")},
      {"empty", {}, decode_text("unsupported image magic header")},
      {"PNG too short", {0, 'P', 'N'}, decode_text("unsupported image magic header")},
      {"other", {'G', 'I', 'F', '8', '9', 'a'}, decode_text("unsupported image magic header")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bitmap = decode_image(c.bytes, true, 0);
    if (c.error.empty()) {
      ASSERT_TRUE(bitmap) << error_text(bitmap);
      EXPECT_EQ((*bitmap)->width(), 1u);
    } else {
      // The table gives just the start of the text, as the PNG case leaves open what follows the
      // colon.
      EXPECT_TRUE(error_text(bitmap).starts_with(c.error)) << error_text(bitmap);
    }
  }
}

TEST(DecodeImageTest, FlagsSelectTheAnalysis) {
  // 17 x 33, red everywhere but the two sampled pixels.
  std::vector<std::uint32_t> pixels(17 * 33, 0xFF0000FF);
  pixels[32 * 17] = 0xFF00FF00;
  // Half transparent, so an analysis of the alpha has to end in Mixed. The pixel lies at (16, 32),
  // outside every whole 16 x 16 cell.
  pixels[32 * 17 + 16] = 0x80FF0000;
  const auto bytes = test::encode_png(test::rgba_png(17, 33, pixels)).value();

  auto plain = decode_image(bytes, true, 0);
  ASSERT_TRUE(plain) << error_text(plain);
  EXPECT_TRUE((*plain)->transparent());
  // Without the flag a transparent image counts as Mixed, the class that promises nothing about
  // its pixels, and the sampled colours stay zero.
  EXPECT_EQ((*plain)->alpha_class(), AlphaClass::Mixed);
  EXPECT_EQ((*plain)->sampled_colours()[0], 0u);
  EXPECT_TRUE((*plain)->tile_classes().empty());

  auto opaque = decode_image(bytes, false, 0);
  ASSERT_TRUE(opaque) << error_text(opaque);
  EXPECT_FALSE((*opaque)->transparent());
  // Needs no flag: without transparency there is no alpha to examine.
  EXPECT_EQ((*opaque)->alpha_class(), AlphaClass::Opaque);

  auto full = decode_image(bytes, true, kAnalyzeAlpha | kAnalyzeSampledColours | kAnalyzeTileClasses);
  ASSERT_TRUE(full) << error_text(full);
  EXPECT_EQ((*full)->alpha_class(), AlphaClass::Mixed);
  EXPECT_EQ((*full)->sampled_colours(), (std::array<Pixel, 2>{0xFF00FF00, 0x80FF0000}));
  EXPECT_EQ((*full)->tile_classes().size(), 2u);  // 1 x 2 whole cells
  // Opaque although the image as a whole is Mixed, because the half-transparent pixel at (16, 32)
  // belongs to no cell.
  EXPECT_EQ((*full)->tile_class(0, 0), AlphaClass::Opaque);
}

TEST(DecodeImageTest, FilledRowsAreAnalysedAsTheirPixelsSay) {
  // 32 x 4,000 pixels declared, one stored row given: the rest is filled.
  const auto spec = [](std::uint16_t bpp, std::int32_t height, std::uint32_t compression,
                       std::vector<std::uint8_t> data) {
    test::BmpSpec bmp;
    bmp.width = 32;
    bmp.height = height;
    bmp.bpp = bpp;
    bmp.compression = compression;
    if (bpp == 8) bmp.palette = {0x102030, 0xFF0000};
    bmp.pixel_data = std::move(data);
    return test::write_bmp(bmp);
  };
  std::vector<std::uint32_t> indexes(32, 1);
  // One see-through pixel in the stored row, so with transparency its cell is not uniform. The
  // cell also takes in 15 filled rows, which puts the edge of the filled band inside a cell.
  indexes[3] = 0;
  const std::vector<std::uint32_t> colours(32, 0x123456);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The run-length case writes five pixels of the bottom row, then a full row of 0x20 = 32 pixels,
  // and stops. Its lowest row is thus partly clear even though the stream did reach it.
  const Case cases[] = {
      {"8 bpp bottom-up", spec(8, 4000, 0, test::bmp_rows(32, 8, indexes))},
      {"8 bpp top-down", spec(8, -4000, 0, test::bmp_rows(32, 8, indexes))},
      {"24 bpp", spec(24, 4000, 0, test::bmp_rows(32, 24, colours))},
      {"RLE8 ended early", spec(8, 4000, 1, {0x05, 0x01, 0x00, 0x00, 0x20, 0x01, 0x00, 0x01})},
  };
  const std::uint32_t all = kAnalyzeAlpha | kAnalyzeTileClasses | kAnalyzeSampledColours;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool transparent : {true, false}) {
      auto bitmap = decode_image(c.bytes, transparent, all);
      ASSERT_TRUE(bitmap) << error_text(bitmap);
      const auto pixels = (*bitmap)->pixels();
      // The reference: a bitmap built from the same pixels without being told of any filled rows,
      // so its analysis has to look at the pixels themselves. Whatever shortcut the decoder takes
      // for the filled band must give the same classes and colours.
      auto fresh = Bitmap::from_pixels(32, 4000, std::vector<Pixel>(pixels.begin(), pixels.end()), transparent);
      fresh->analyze(all);
      EXPECT_EQ((*bitmap)->alpha_class(), fresh->alpha_class());
      EXPECT_TRUE(std::ranges::equal((*bitmap)->tile_classes(), fresh->tile_classes()));
      EXPECT_EQ((*bitmap)->sampled_colours(), fresh->sampled_colours());
    }
  }
}

TEST(DecodeImageTest, HugeSizesAreRefusedBeforeAnythingIsAllocated) {
  test::BmpSpec bmp;
  // As RGBA this would need 65535 x 65535 x 4 bytes, about 17 GB, while the file brings three
  // bytes of pixel data.
  bmp.width = 65535;
  bmp.height = 65535;
  bmp.pixel_data = {1, 2, 3};
  // A 1-bit grey PNG: its packed frame (50 MB) fits a decoder's limit, its
  // RGBA form (1.6 GB) does not. Only its first row of samples is given.
  test::PngImage png;
  png.width = 20000;
  png.height = 1;
  png.colour = test::PngColour::Grey;
  png.bit_depth = 1;
  png.samples.assign(20000, 1);
  const auto one_row = test::encode_png(png).value();
  auto header = test::png_chunk_data(one_row, "IHDR");
  // The IHDR data holds the width in bytes 0 to 3 and the height in bytes 4 to 7. 0x4E20 is 20000,
  // and the two bytes before it are already zero from the height of 1.
  header[6] = 0x4E;  // height 20000, big-endian
  header[7] = 0x20;
  const auto png_bytes = test::replace_png_chunk(one_row, "IHDR", header);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  const Case cases[] = {
      {"bmp", test::write_bmp(bmp), decode_text("image too large: 65535x65535")},
      {"xyz", test::write_xyz(65535, 65535, std::vector<std::uint8_t>(800)), decode_text("image too large: 65535x65535")},
      {"png", png_bytes, decode_text("image too large: 20000x20000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created after the input bytes and directly before the decode, so that building the files is
    // not counted.
    test::AllocationCounter counter;
    const auto result = decode_image(c.bytes, true, kAnalyzeAlpha);
    // Less than 1 MiB shows that the size was refused before a pixel buffer was reserved. It is
    // checked before the error text is built, which may allocate as well.
    EXPECT_LT(counter.allocated_bytes(), 1u << 20);
    EXPECT_EQ(error_text(result), c.error);
  }
}

}  // namespace
}  // namespace corvalen::gfx
