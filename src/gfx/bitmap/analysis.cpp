#include <algorithm>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {
namespace {

// Running summary of alpha values in bit operations only, so a pixel costs
// no branch and long runs vectorise.
struct AlphaSummary {
  // Nonzero once some alpha lies strictly between 0 and 255: (a + 1) & 0xfe
  // is 0 for 0 and 255 only.
  std::uint32_t between = 0;
  // The AND and the OR of every alpha added.
  std::uint32_t all = 0xff;
  std::uint32_t any = 0;

  void add(Pixel p) {
    const std::uint32_t a = alpha(p);
    between |= (a + 1) & 0xfe;
    all &= a;
    any |= a;
  }

  void add(std::span<const Pixel> pixels) {
    for (const Pixel p : pixels) add(p);
  }

  // With no alpha between, each is 0 or 255: some is 255 when their OR is,
  // and some is 0 when their AND is.
  AlphaClass result() const {
    if (between != 0) return AlphaClass::Mixed;
    if (any == 0) return AlphaClass::Transparent;
    return all == 0 ? AlphaClass::TwoLevel : AlphaClass::Opaque;
  }
};

}  // namespace

AlphaClass classify_alpha(std::span<const Pixel> pixels) {
  AlphaSummary summary;
  summary.add(pixels);
  return summary.result();
}

void Bitmap::analyze(std::uint32_t options, UniformRows uniform) {
  // The classes it sets choose how the bitmap is drawn.
  ++version_;
  const std::uint32_t band_first = std::min(uniform.first, height_);
  const std::uint32_t band_end = band_first + std::min(uniform.count, height_ - band_first);
  // Adds `columns` pixels from `column` on of rows [from, to): the uniform
  // band's rows by its colour alone, the others pixel by pixel.
  const auto add_rows = [&](AlphaSummary& summary, std::uint32_t from, std::uint32_t to, std::uint32_t column,
                            std::uint32_t columns) {
    if (columns == 0) return;
    const std::uint32_t inside_from = std::clamp(band_first, from, to);
    const std::uint32_t inside_to = std::clamp(band_end, from, to);
    for (std::uint32_t y = from; y < inside_from; ++y) summary.add(row(y).subspan(column, columns));
    if (inside_from < inside_to) summary.add(uniform.colour);
    for (std::uint32_t y = inside_to; y < to; ++y) summary.add(row(y).subspan(column, columns));
  };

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
          add_rows(summary, ty * kTileSize, (ty + 1) * kTileSize, tx * kTileSize, kTileSize);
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
      AlphaSummary summary;
      add_rows(summary, 0, height_, 0, width_);
      alpha_class_ = summary.result();
    }
  }
}

}  // namespace corvalen::gfx
