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
#include "lcf/limits.hpp"

namespace corvalen::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

template <typename Reader>
void check_image_reader(std::span<const std::uint8_t> bytes, Reader reader) {
  for (const bool transparent : {false, true}) {
    const auto image = reader(bytes, transparent);
    const auto bitmap = gfx::decode_image(bytes, transparent,
                                          gfx::kAnalyzeAlpha | gfx::kAnalyzeTileClasses | gfx::kAnalyzeSampledColours);
    if (!image) continue;
    require(image->pixels.size() == std::uint64_t{image->width} * image->height);
    require(image->pixels.size() * 4 <= limits::kDecodedImageBytes);
    require(bitmap.has_value() && (*bitmap)->pixels().size() == image->pixels.size());
    require(std::equal(image->pixels.begin(), image->pixels.end(), (*bitmap)->pixels().begin()));
    if (!transparent) require((*bitmap)->alpha_class() == gfx::AlphaClass::Opaque);
  }
}

}  // namespace corvalen::fuzz
