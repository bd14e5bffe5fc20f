// Random bitmaps of each alpha class, for checks that a fast path draws the
// same pixels as plain per-pixel composition.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::test {

using gfx::Bitmap;

// The kinds of source a blit meets.
enum class SourceKind {
  OpaqueWithLowAlpha,  // created opaque (class `Opaque`), then written with any alpha
  TwoLevel,            // alpha 0 and 255, analysed
  Mixed,               // any alpha, analysed
  Transparent,         // alpha 0 with colours, analysed
  Unanalysed,          // any alpha, never analysed (class `Mixed`)
};

inline constexpr SourceKind kSourceKinds[] = {SourceKind::OpaqueWithLowAlpha, SourceKind::TwoLevel, SourceKind::Mixed,
                                              SourceKind::Transparent, SourceKind::Unanalysed};

std::shared_ptr<Bitmap> random_bitmap(SourceKind kind, std::uint32_t width, std::uint32_t height, std::mt19937& random);

}  // namespace corvalen::test
