// What the image harnesses check of every input: a format reader and
// decode_image either fail or give exactly width x height pixels, within
// the decoded-image cap, and the bitmap agrees with the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/image/decode_image.hpp"
#include "gfx/image/decoded_image.hpp"
#include "input_parity.hpp"
#include "lcf/limits.hpp"

namespace corvalen::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

// Images of up to a megapixel are decoded with and without transparency.
// A small header can declare one of many megapixels, whose decoding costs
// far more than the rest of a run: such an image is decoded one way only,
// with transparency when the bytes' sum is odd.
inline constexpr std::uint64_t kBothWaysPixels = 1u << 20;

// Checks one decoding; gives whether the image is small enough to be
// decoded the other way too (a failed read is).
template <typename Reader>
bool check_image_decoding(std::span<const std::uint8_t> bytes, Reader reader, bool transparent) {
  const auto image = reader(bytes, transparent);
  const auto bitmap = gfx::decode_image(bytes, transparent,
                                        gfx::kAnalyzeAlpha | gfx::kAnalyzeTileClasses | gfx::kAnalyzeSampledColours);
  if (!image) return true;
  require(image->pixels.size() == std::uint64_t{image->width} * image->height);
  require(image->pixels.size() * 4 <= limits::kDecodedImageBytes);
  require(bitmap.has_value() && (*bitmap)->pixels().size() == image->pixels.size());
  require(std::equal(image->pixels.begin(), image->pixels.end(), (*bitmap)->pixels().begin()));
  if (!transparent) require((*bitmap)->alpha_class() == gfx::AlphaClass::Opaque);
  return image->pixels.size() <= kBothWaysPixels;
}

template <typename Reader>
void check_image_reader(std::span<const std::uint8_t> bytes, Reader reader) {
  const bool transparent = odd_byte_sum(bytes);
  if (check_image_decoding(bytes, reader, transparent)) check_image_decoding(bytes, reader, !transparent);
}

}  // namespace corvalen::fuzz
