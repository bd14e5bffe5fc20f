// What the image harnesses check of every input: a format reader and
// decode_image either fail or give exactly width x height pixels, within
// the decoded-image cap, the rows the reader says it filled with one colour
// hold it, and the bitmap agrees with the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "gfx/image/decode_image.hpp"
#include "gfx/image/decoded_image.hpp"
#include "input_parity.hpp"
#include "lcf/limits.hpp"

namespace corvalen::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

// Images of up to 65,536 pixels are decoded with and without
// transparency, by the reader and again by decode_image. A small header can
// declare a far larger one, whose every pass over the pixels costs more
// than the rest of a run: such an image is decoded once, with
// transparency when the bytes' sum is odd, and its bitmap made from the
// reader's pixels as decode_image makes it.
inline constexpr std::uint64_t kBothWaysPixels = 1u << 16;

inline constexpr std::uint32_t kAnalyses =
    gfx::kAnalyzeAlpha | gfx::kAnalyzeTileClasses | gfx::kAnalyzeSampledColours;

// The band starts with its colour and equals itself shifted by one pixel:
// one memcmp, as the analysis that trusts the band must stay cheap.
inline bool holds_uniform_rows(const gfx::DecodedImage& image) {
  const gfx::UniformRows& band = image.uniform;
  if (band.count == 0) return true;
  if (band.first > image.height || image.height - band.first < band.count) return false;
  const auto pixels = std::span<const gfx::Pixel>(image.pixels)
                          .subspan(std::size_t{band.first} * image.width, std::size_t{band.count} * image.width);
  if (pixels.empty()) return true;
  return pixels.front() == band.colour &&
         std::memcmp(pixels.data(), pixels.data() + 1, (pixels.size() - 1) * sizeof(gfx::Pixel)) == 0;
}

// Checks one decoding; gives whether the image is small enough to be
// decoded the other way too (a failed read is).
template <typename Reader>
bool check_image_decoding(std::span<const std::uint8_t> bytes, Reader reader, bool transparent) {
  auto image = reader(bytes, transparent);
  if (!image) {
    // Bytes another reader takes may still decode.
    (void)gfx::decode_image(bytes, transparent, kAnalyses);
    return true;
  }
  require(image->pixels.size() == std::uint64_t{image->width} * image->height);
  require(image->pixels.size() * 4 <= limits::kDecodedImageBytes);
  require(holds_uniform_rows(*image));
  const bool small = image->pixels.size() <= kBothWaysPixels;
  std::shared_ptr<gfx::Bitmap> bitmap;
  if (small) {
    auto decoded = gfx::decode_image(bytes, transparent, kAnalyses);
    require(decoded.has_value() && (*decoded)->pixels().size() == image->pixels.size());
    require(std::equal(image->pixels.begin(), image->pixels.end(), (*decoded)->pixels().begin()));
    bitmap = std::move(*decoded);
  } else {
    bitmap = gfx::to_bitmap(std::move(*image), transparent, kAnalyses);
  }
  if (!transparent) require(bitmap->alpha_class() == gfx::AlphaClass::Opaque);
  return small;
}

template <typename Reader>
void check_image_reader(std::span<const std::uint8_t> bytes, Reader reader) {
  const bool transparent = odd_byte_sum(bytes);
  if (check_image_decoding(bytes, reader, transparent)) check_image_decoding(bytes, reader, !transparent);
}

}  // namespace corvalen::fuzz
