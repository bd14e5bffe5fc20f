// Turns the bytes of a picture file into a bitmap: the format is told by
// the first bytes ("XYZ1", "BM", or "PNG" after any first byte), the
// format's reader converts every pixel to RGBA, and the bitmap is analysed
// as the caller's flags ask.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/image/decoded_image.hpp"
#include "gfx/image/image_error.hpp"

namespace corvalen::gfx {

// Decode flags: the options of `Bitmap::analyze` (kAnalyzeSampledColours,
// kAnalyzeTileClasses, kAnalyzeAlpha), chosen by the folder loaded from.
//
// `transparent` selects the colour key (palette index 0 and grey 0 become
// see-through) and kept alpha; the bitmap's class is preset to `Mixed`
// with it and `Opaque` without before the flags' analysis. A reader's
// error is returned unchanged.
ImageResult<std::shared_ptr<Bitmap>> decode_image(std::span<const std::uint8_t> bytes, bool transparent,
                                                  std::uint32_t flags);

// The second half of `decode_image`: the bitmap of a reader's pixels,
// analysed as the flags ask.
std::shared_ptr<Bitmap> to_bitmap(DecodedImage image, bool transparent, std::uint32_t flags);

}  // namespace corvalen::gfx
