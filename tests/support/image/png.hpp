// PNG reading and writing for tests, fixture builders and generators, on
// libpng. `PngImage` is the stored form of a PNG (colour type, bit depth,
// raw samples, palette, transparency, interlacing), so fixtures can be
// written in every form the format allows and read back as they are;
// `to_rgba` turns a stored form into 8-bit RGBA pixels in the renderer's
// pixel order (red in the lowest byte).
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvalen::test {

enum class PngColour : std::uint8_t { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

// Samples per pixel of a colour type.
int png_channels(PngColour colour);

struct PngImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PngColour colour = PngColour::Rgba;
  // 1, 2, 4, 8 or 16, as far as the colour type allows.
  int bit_depth = 8;
  // Row-major, png_channels(colour) samples a pixel in stored order (grey,
  // or red, green, blue, then alpha); a palette index for Indexed.
  std::vector<std::uint16_t> samples;
  // Indexed: the palette as RGBA pixels (red in the lowest byte); alphas
  // below 255 are written as the transparency chunk.
  std::vector<std::uint32_t> palette;
  // Grey and Rgb: the transparent colour of the transparency chunk, in
  // sample values (grey uses the first entry). Other types ignore it.
  std::optional<std::array<std::uint16_t, 3>> transparent_colour;
  bool interlaced = false;
};

// 8-bit RGBA pixels, red in the lowest byte.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

// The stored form of 8-bit RGBA pixels.
PngImage rgba_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint32_t> pixels);

// Applies palette, transparency and the scaling of other bit depths to 8
// bits (rounded to nearest).
RgbaImage to_rgba(const PngImage& image);

// An encoding libpng refuses (a bit depth the colour type does not allow,
// too few samples) gives an error.
std::expected<std::vector<std::uint8_t>, std::string> encode_png(const PngImage& image);
std::expected<PngImage, std::string> decode_png(std::span<const std::uint8_t> bytes);

std::expected<RgbaImage, std::string> read_png_rgba(const std::filesystem::path& file);
// Writes 8-bit RGBA pixels as a PNG file, creating missing folders.
std::expected<void, std::string> write_png_rgba(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace corvalen::test
