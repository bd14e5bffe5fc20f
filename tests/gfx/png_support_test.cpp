// The PNG reader and writer that fixtures and goldens are made with.
#include <gtest/gtest.h>

#include <random>

#include "support/image/png.hpp"

namespace corvalen::test {
namespace {

struct Form {
  PngColour colour;
  int bit_depth;
};

// Every colour type with every bit depth the format allows.
const Form kForms[] = {
    {PngColour::Grey, 1},      {PngColour::Grey, 2},  {PngColour::Grey, 4},      {PngColour::Grey, 8},
    {PngColour::Grey, 16},     {PngColour::Rgb, 8},   {PngColour::Rgb, 16},      {PngColour::Indexed, 1},
    {PngColour::Indexed, 2},   {PngColour::Indexed, 4}, {PngColour::Indexed, 8}, {PngColour::GreyAlpha, 8},
    {PngColour::GreyAlpha, 16}, {PngColour::Rgba, 8}, {PngColour::Rgba, 16},
};

// Builds an image that the format can store without loss, so that a round trip can compare every
// field. The generator is taken by reference and moves on with each call, giving each form
// different sizes and samples.
PngImage random_image(Form form, bool interlaced, std::mt19937& random) {
  PngImage image;
  image.width = 1 + random() % 13;  // odd sizes leave partly filled bytes and empty interlace passes
  image.height = 1 + random() % 11;
  image.colour = form.colour;
  image.bit_depth = form.bit_depth;
  image.interlaced = interlaced;
  // At depth 16 this is 65536, so the largest remainder, 65535, still fits the 16-bit samples.
  const std::uint32_t levels = 1u << form.bit_depth;
  if (form.colour == PngColour::Indexed) {
    // The palette has an entry for each value a sample can take, so no random index points past
    // it.
    for (std::uint32_t i = 0; i < levels; ++i) image.palette.push_back(static_cast<std::uint32_t>(random()));
    image.palette.back() |= 0xff000000;  // the transparency chunk stops before it
  } else if (form.colour == PngColour::Grey || form.colour == PngColour::Rgb) {
    image.transparent_colour = {static_cast<std::uint16_t>(random() % levels),
                                static_cast<std::uint16_t>(random() % levels),
                                static_cast<std::uint16_t>(random() % levels)};
    // A grey key is a single value in the file. The other two must be 0 here, or the key read back
    // would differ from the one written.
    if (form.colour == PngColour::Grey) (*image.transparent_colour)[1] = (*image.transparent_colour)[2] = 0;
  }
  const auto channels = static_cast<std::size_t>(png_channels(form.colour));
  const std::size_t count = std::size_t{image.width} * image.height * channels;
  for (std::size_t i = 0; i < count; ++i) image.samples.push_back(static_cast<std::uint16_t>(random() % levels));
  return image;
}

TEST(PngSupportTest, EveryColourTypeAndDepthRoundTrips) {
  // The fixed seed repeats the same images on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (const Form form : kForms) {
    for (const bool interlaced : {false, true}) {
      const PngImage image = random_image(form, interlaced, random);
      const auto bytes = encode_png(image);
      ASSERT_TRUE(bytes) << bytes.error();
      const auto decoded = decode_png(*bytes);
      ASSERT_TRUE(decoded) << decoded.error();
      const auto where = ::testing::Message() << "colour " << static_cast<int>(form.colour) << " depth "
                                              << form.bit_depth << " interlaced " << interlaced;
      EXPECT_EQ(decoded->width, image.width) << where;
      EXPECT_EQ(decoded->height, image.height) << where;
      EXPECT_EQ(decoded->colour, image.colour) << where;
      EXPECT_EQ(decoded->bit_depth, image.bit_depth) << where;
      EXPECT_EQ(decoded->interlaced, interlaced) << where;
      EXPECT_EQ(decoded->samples, image.samples) << where;
      EXPECT_EQ(decoded->palette, image.palette) << where;
      EXPECT_EQ(decoded->transparent_colour, image.transparent_colour) << where;
    }
  }
}

TEST(PngSupportTest, RgbaConversionAppliesPaletteTransparencyAndScaling) {
  PngImage grey;
  grey.width = 3;
  grey.height = 1;
  grey.colour = PngColour::Grey;
  grey.bit_depth = 2;
  grey.samples = {0, 1, 3};
  grey.transparent_colour = std::array<std::uint16_t, 3>{1, 0, 0};
  // Pixels are 0xAABBGGRR. Sample 1 of 3 scales to 0x55, and as it equals the key it gets alpha 0
  // but keeps its colour. The key is given as a stored 2-bit value, not a scaled one.
  EXPECT_EQ(to_rgba(grey).pixels, (std::vector<std::uint32_t>{0xff000000, 0x00555555, 0xffffffff}));

  PngImage deep;
  deep.width = 1;
  deep.height = 1;
  deep.colour = PngColour::Rgba;
  deep.bit_depth = 16;
  // Dividing by 257 gives 255 for 0xffff, exactly 128 for 0x8080, 0.498 and so 0 for 0x0080, and
  // 127 for 0x7f7f.
  deep.samples = {0xffff, 0x8080, 0x0080, 0x7f7f};  // scaled to the nearest 8-bit value
  EXPECT_EQ(to_rgba(deep).pixels, (std::vector<std::uint32_t>{0x7f0080ff}));

  PngImage indexed;
  indexed.width = 2;
  indexed.height = 1;
  indexed.colour = PngColour::Indexed;
  indexed.bit_depth = 8;
  indexed.palette = {0x00123456, 0xff654321};
  indexed.samples = {0, 1};
  // This image goes through the file so that the alpha of its palette entries has to survive being
  // written and read before the conversion uses it.
  const auto bytes = encode_png(indexed);
  ASSERT_TRUE(bytes);
  const auto decoded = decode_png(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(to_rgba(*decoded).pixels, (std::vector<std::uint32_t>{0x00123456, 0xff654321}));
}

TEST(PngSupportTest, BrokenDataAndImpossibleFormsAreErrors) {
  const PngImage image = rgba_png(2, 2, std::vector<std::uint32_t>{1, 2, 3, 4});
  auto bytes = encode_png(image);
  ASSERT_TRUE(bytes);
  // Half the file still starts with a valid signature, so the reader must notice the missing data.
  // The next check breaks the signature itself in a file of full length.
  EXPECT_FALSE(decode_png(std::span(*bytes).first(bytes->size() / 2)));
  (*bytes)[1] = 'Q';
  EXPECT_FALSE(decode_png(*bytes));

  PngImage wrong = image;
  wrong.bit_depth = 4;  // RGBA has no 4-bit form
  EXPECT_FALSE(encode_png(wrong));
  // Starting again from the valid image leaves the sample count as the only fault: 15 samples
  // where 2 x 2 RGBA needs 16.
  wrong = image;
  wrong.samples.pop_back();
  EXPECT_FALSE(encode_png(wrong));
}

}  // namespace
}  // namespace corvalen::test
