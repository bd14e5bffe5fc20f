// A frame of any size built from one 32 x 32 block of a sheet: the 8 x 8
// corners are drawn once, the 16-pixel edges and the 16 x 16 centre are
// repeated. Window cursors are built this way.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// A new transparent width x height bitmap holding the frame of the block at
// (sheet_x, 0) of `sheet`. Edges appear only when the side is above 16 and
// the centre only when both are; every tiled piece starts with the column
// or row it would have at the bitmap's own origin. A negative size gives an
// empty bitmap, and so does a size above the decoded-image cap.
std::shared_ptr<Bitmap> nine_slice(std::int32_t width, std::int32_t height, const Bitmap& sheet,
                                   std::int32_t sheet_x);

}  // namespace corvalen::gfx
