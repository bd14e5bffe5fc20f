#include <algorithm>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {
namespace {

// Running summary of alpha values.
struct AlphaSummary {
  bool any_zero = false;
  bool any_full = false;
  bool any_between = false;

  void add(Pixel p) {
    const std::uint32_t a = alpha(p);
    any_zero |= a == 0;
    any_full |= a == 255;
    any_between |= a != 0 && a != 255;
  }

  AlphaClass result() const {
    if (any_between) return AlphaClass::Mixed;
    if (!any_full) return AlphaClass::Transparent;
    return any_zero ? AlphaClass::TwoLevel : AlphaClass::Opaque;
  }
};

}  // namespace

AlphaClass classify_alpha(std::span<const Pixel> pixels) {
  AlphaSummary summary;
  for (const Pixel p : pixels) summary.add(p);
  return summary.result();
}

void Bitmap::analyze(std::uint32_t options) {
  if (options & kAnalyzeSampledColours) {
    sampled_colours_[0] = width_ >= 1 && height_ >= 33 ? pixel(0, 32) : 0;
    sampled_colours_[1] = width_ >= 17 && height_ >= 33 ? pixel(16, 32) : 0;
  }
  if (options & kAnalyzeTileClasses) {
    const std::uint32_t across = width_ / kTileSize;
    const std::uint32_t down = height_ / kTileSize;
    tile_classes_.assign(std::size_t{across} * down, AlphaClass::Opaque);
    if (transparent_) {
      for (std::uint32_t ty = 0; ty < down; ++ty) {
        for (std::uint32_t tx = 0; tx < across; ++tx) {
          AlphaSummary summary;
          for (std::uint32_t y = ty * kTileSize; y < (ty + 1) * kTileSize; ++y) {
            for (const Pixel p : row(y).subspan(tx * kTileSize, kTileSize)) summary.add(p);
          }
          tile_classes_[std::size_t{ty} * across + tx] = summary.result();
        }
      }
    }
    // A bitmap is at most 2^24 pixels, so the grid's sides fit.
    tiles_across_ = static_cast<std::int32_t>(across);
    tiles_down_ = static_cast<std::int32_t>(down);
  }
  if (options & kAnalyzeAlpha) {
    if (!transparent_) {
      alpha_class_ = AlphaClass::Opaque;
    } else {
      alpha_class_ = classify_alpha(pixels_);
    }
  }
}

}  // namespace corvalen::gfx
