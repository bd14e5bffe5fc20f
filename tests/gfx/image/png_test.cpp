// PNG reading (every colour type and bit depth, the colour key, tRNS and
// PLTE handling, interlacing, failures) and writing (round trips and the
// writer's errors).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image/png.hpp"
#include "gfx/image_test_helpers.hpp"
#include "support/image/png.hpp"
#include "support/image/png_chunks.hpp"

namespace corvalen::gfx {
namespace {

using test::PngColour;
using test::PngImage;

constexpr Pixel grey(std::uint32_t g, std::uint32_t a = 255) { return rgba(g, g, g, a); }

// Builds a one-row image whose width follows from the sample count: six samples at three RGB
// channels give width 2. The division truncates, so the number of samples must be a multiple of
// the channel count.
PngImage stored(PngColour colour, int depth, std::vector<std::uint16_t> samples, std::vector<std::uint32_t> palette = {}) {
  PngImage image;
  image.colour = colour;
  image.bit_depth = depth;
  image.height = 1;
  image.width = static_cast<std::uint32_t>(samples.size() / static_cast<std::size_t>(test::png_channels(colour)));
  image.samples = std::move(samples);
  image.palette = std::move(palette);
  return image;
}

// EXPECT is used because ASSERT cannot return from a function that yields a value. A failed encode
// therefore marks the test as failed and hands on an empty vector.
std::vector<std::uint8_t> bytes_of(const PngImage& image) {
  auto bytes = test::encode_png(image);
  EXPECT_TRUE(bytes) << bytes.error();
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// A failed decode is reported here with its error text and comes back as no pixels, so callers can
// compare the result without checking it first.
std::vector<Pixel> decoded(std::span<const std::uint8_t> bytes, bool transparent) {
  auto image = decode_png(bytes, transparent);
  EXPECT_TRUE(image) << error_text(image);
  return image ? image->pixels : std::vector<Pixel>{};
}

// Red equals the index, so a pixel taken from the wrong entry shows up. Alpha is 255 throughout;
// tests that need translucent entries lower it themselves.
std::vector<std::uint32_t> palette_of(std::size_t size) {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < size; ++i) palette.push_back(rgba(i, 2 * i, 255 - i, 255));
  return palette;
}

// Each image is decoded twice from the same bytes, with transparency on and off, and must give the
// matching column of pixels.
TEST(PngDecodeTest, EveryColourTypeAndBitDepth) {
  struct Case {
    const char* what;
    PngImage image;
    std::vector<Pixel> transparent;
    std::vector<Pixel> opaque;
  };
  const auto entry = [](std::uint32_t i) { return rgba(i, 2 * i, 255 - i, 255); };
  // Low grey depths are stretched to 0..255: 1 of 3 gives 85, 1 of 15 gives 17. 16-bit samples
  // keep their high byte, so 0x1234 becomes 0x12 and 0x00FF becomes 0, which then counts as the
  // key. With transparency on, grey 0 and palette index 0 get alpha 0, while RGB black stays
  // opaque. With it off, alpha is replaced by 255 and the colour is not blended.
  const Case cases[] = {
      {"grey 1", stored(PngColour::Grey, 1, {0, 1}), {0, grey(255)}, {grey(0), grey(255)}},
      {"grey 2", stored(PngColour::Grey, 2, {0, 1, 3}), {0, grey(85), grey(255)}, {grey(0), grey(85), grey(255)}},
      {"grey 4", stored(PngColour::Grey, 4, {0, 1, 15}), {0, grey(17), grey(255)}, {grey(0), grey(17), grey(255)}},
      {"grey 8", stored(PngColour::Grey, 8, {0, 0x80}), {0, grey(0x80)}, {grey(0), grey(0x80)}},
      {"grey 16", stored(PngColour::Grey, 16, {0x00FF, 0x1234}), {0, grey(0x12)}, {grey(0), grey(0x12)}},
      {"rgb 8", stored(PngColour::Rgb, 8, {1, 2, 3, 0, 0, 0}), {rgba(1, 2, 3, 255), rgba(0, 0, 0, 255)},
       {rgba(1, 2, 3, 255), rgba(0, 0, 0, 255)}},
      {"rgb 16", stored(PngColour::Rgb, 16, {0x1100, 0x2200, 0x33FF}), {rgba(0x11, 0x22, 0x33, 255)},
       {rgba(0x11, 0x22, 0x33, 255)}},
      {"indexed 1", stored(PngColour::Indexed, 1, {0, 1}, palette_of(2)), {with_alpha(entry(0), 0), entry(1)},
       {entry(0), entry(1)}},
      {"indexed 2", stored(PngColour::Indexed, 2, {3, 0, 2}, palette_of(4)), {entry(3), with_alpha(entry(0), 0), entry(2)},
       {entry(3), entry(0), entry(2)}},
      {"indexed 4", stored(PngColour::Indexed, 4, {15, 1}, palette_of(16)), {entry(15), entry(1)}, {entry(15), entry(1)}},
      {"indexed 8", stored(PngColour::Indexed, 8, {200, 0}, palette_of(256)), {entry(200), with_alpha(entry(0), 0)},
       {entry(200), entry(0)}},
      {"grey alpha 8", stored(PngColour::GreyAlpha, 8, {0x40, 0x80}), {grey(0x40, 0x80)}, {grey(0x40)}},
      {"grey alpha 16", stored(PngColour::GreyAlpha, 16, {0x4011, 0x80FF}), {grey(0x40, 0x80)}, {grey(0x40)}},
      {"rgba 8", stored(PngColour::Rgba, 8, {1, 2, 3, 4}), {rgba(1, 2, 3, 4)}, {rgba(1, 2, 3, 255)}},
      {"rgba 16", stored(PngColour::Rgba, 16, {0x0100, 0x0200, 0x0300, 0x0400}), {rgba(1, 2, 3, 4)},
       {rgba(1, 2, 3, 255)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes = bytes_of(c.image);
    EXPECT_EQ(decoded(bytes, true), c.transparent);
    EXPECT_EQ(decoded(bytes, false), c.opaque);
  }
}

TEST(PngDecodeTest, TransparencyChunksPerColourType) {
  // Indexed: tRNS (0x80, 0x40): index 0 is the key whatever its entry says.
  auto palette = palette_of(3);
  palette[0] = with_alpha(palette[0], 0x80);
  palette[1] = with_alpha(palette[1], 0x40);
  const auto indexed = bytes_of(stored(PngColour::Indexed, 8, {0, 1, 2}, palette));
  // The third entry is opaque, so the chunk ends after two alphas. Index 2 has no alpha of its own
  // in the file and must come out as 255.
  ASSERT_EQ(test::png_chunk_data(indexed, "tRNS").size(), 2u);
  std::vector<std::uint32_t> alphas;
  for (const Pixel p : decoded(indexed, true)) alphas.push_back(alpha(p));
  EXPECT_EQ(alphas, (std::vector<std::uint32_t>{0, 0x40, 255}));
  for (const Pixel p : decoded(indexed, false)) EXPECT_EQ(alpha(p), 255u);

  // RGB and grey colour keys are ignored.
  PngImage rgb = stored(PngColour::Rgb, 8, {9, 8, 7});
  // The key equals the image's only pixel, so a reader that honoured it would return alpha 0 here.
  rgb.transparent_colour = std::array<std::uint16_t, 3>{9, 8, 7};
  EXPECT_EQ(decoded(bytes_of(rgb), true), std::vector<Pixel>{rgba(9, 8, 7, 255)});
  PngImage grey_key = stored(PngColour::Grey, 8, {5});
  grey_key.transparent_colour = std::array<std::uint16_t, 3>{5, 0, 0};
  EXPECT_EQ(decoded(bytes_of(grey_key), true), std::vector<Pixel>{grey(5)});
}

TEST(PngDecodeTest, PaletteProblems) {
  // An index past a 4-entry PLTE is opaque black, also with transparency.
  const auto ten = bytes_of(stored(PngColour::Indexed, 8, {9, 1}, palette_of(10)));
  auto plte = test::png_chunk_data(ten, "PLTE");
  // Twelve bytes are four entries of three bytes. Index 9 now points past the palette, while index
  // 1 still finds its entry.
  plte.resize(12);
  const auto short_palette = test::replace_png_chunk(ten, "PLTE", plte);
  EXPECT_EQ(decoded(short_palette, true), (std::vector<Pixel>{rgba(0, 0, 0, 255), palette_of(2)[1]}));

  // Without PLTE an indexed file is refused.
  const auto no_palette = test::replace_png_chunk(ten, "PLTE", std::nullopt);
  // error_text gives "<no error>" for a success, so a decode that wrongly succeeds fails the
  // checks below too.
  const std::string error = error_text(decode_png(no_palette, true));
  EXPECT_TRUE(error.starts_with(decode_text("PNG header error: "))) << error;
  EXPECT_NE(error.find("PLTE"), std::string::npos) << error;
}

TEST(PngDecodeTest, InterlacedEqualsPlain) {
  PngImage image;
  image.width = 13;
  image.height = 11;
  image.colour = PngColour::Rgba;
  // The factor 7 is odd, so the values run through all 256 bytes before repeating, and pixels put
  // in the wrong place by an interlace pass show. At 13 x 11 the 8 x 8 interlace pattern is cut
  // off at the right and bottom edges.
  for (std::uint16_t i = 0; i < 13 * 11 * 4; ++i) image.samples.push_back(static_cast<std::uint16_t>(i * 7 % 256));
  const auto plain = decoded(bytes_of(image), true);
  image.interlaced = true;
  EXPECT_EQ(decoded(bytes_of(image), true), plain);
  // Two empty results would also compare equal, so the size is checked as well.
  EXPECT_EQ(plain.size(), 13u * 11u);
}

TEST(PngDecodeTest, BrokenFilesGiveTheCodecsTextInsideOursWithoutLeaking) {
  const auto good = bytes_of(stored(PngColour::Rgb, 8, {1, 2, 3}));
  auto garbage = good;
  // The 8-byte signature and the 4-byte chunk length come first, which puts the chunk name at
  // offset 12.
  garbage[12] = 'X';  // IHDR's name
  auto cut = good;
  // IEND takes 12 bytes and the checksum of IDAT 4, so cutting 20 also removes the last 4 data
  // bytes. The header stays whole, which is why the error comes from decoding and not from the
  // header.
  cut.resize(good.size() - 20);  // inside IDAT
  EXPECT_TRUE(error_text(decode_png(garbage, true)).starts_with(decode_text("PNG header error: ")));
  EXPECT_TRUE(error_text(decode_png(cut, true)).starts_with(decode_text("PNG decode error: ")));
  EXPECT_TRUE(error_text(decode_png(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}, true))
                  .starts_with(decode_text("PNG header error: ")));
}

TEST(PngEncodeTest, RoundTripsWithAndWithoutAlpha) {
  std::vector<Pixel> pixels;
  // Pixel 0 has alpha 0 but green 255, so the round trip also shows that the colour of a fully
  // transparent pixel survives.
  for (std::uint32_t i = 0; i < 6; ++i) pixels.push_back(rgba(i * 40, 255 - i * 30, i * 7, i * 50));
  for (const bool with_alpha : {true, false}) {
    SCOPED_TRACE(with_alpha);
    auto bytes = encode_png(3, 2, pixels, with_alpha);
    ASSERT_TRUE(bytes) << error_text(bytes);
    // The test library's reader shows the colour type and depth stored in the file, which the
    // pixels returned by the gfx reader would not reveal.
    const auto stored_form = test::decode_png(*bytes);
    ASSERT_TRUE(stored_form) << stored_form.error();
    EXPECT_EQ(stored_form->colour, with_alpha ? PngColour::Rgba : PngColour::Rgb);
    EXPECT_EQ(stored_form->bit_depth, 8);
    std::vector<Pixel> expected = pixels;
    if (!with_alpha)
      for (Pixel& p : expected) p = gfx::with_alpha(p, 255);
    EXPECT_EQ(decoded(*bytes, true), expected);
  }
}

TEST(PngEncodeTest, RefusesWrongCountsAndEmptyImages) {
  EXPECT_EQ(error_text(encode_png(2, 2, std::vector<Pixel>(3), true)),
            decode_text("PNG pixel slice does not match dimensions"));
  // Zero pixels do match 0 x 0, so the count check passes and the refusal comes from writing the
  // header.
  EXPECT_TRUE(error_text(encode_png(0, 0, {}, false)).starts_with(decode_text("PNG write header error: ")));
}

TEST(PngSamplesTest, UnpackMostSignificantFirstAndPadWithZero) {
  const std::vector<std::uint8_t> row = {0b10110001, 0xF0};
  // The output starts with 99 to show that samples are appended and earlier content is kept.
  const auto unpack = [&](std::uint32_t count, int depth) {
    std::vector<std::uint8_t> out = {99};
    unpack_samples(row, count, depth, out);
    return out;
  };
  // Eight samples come from the first byte and two from the top bits of 0xF0.
  EXPECT_EQ(unpack(10, 1), (std::vector<std::uint8_t>{99, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(unpack(5, 2), (std::vector<std::uint8_t>{99, 2, 3, 0, 1, 3}));
  // The two bytes hold only four nibbles, so the fifth sample is the zero padding.
  EXPECT_EQ(unpack(5, 4), (std::vector<std::uint8_t>{99, 0xB, 0x1, 0xF, 0x0, 0x0}));
  EXPECT_EQ(unpack(1, 8), (std::vector<std::uint8_t>{99, 0b10110001}));
  // At depth 8 the bytes are copied and nothing is padded: four samples asked of a two-byte row
  // give two.
  EXPECT_EQ(unpack(4, 8), (std::vector<std::uint8_t>{99, 0b10110001, 0xF0}));
}

}  // namespace
}  // namespace corvalen::gfx
