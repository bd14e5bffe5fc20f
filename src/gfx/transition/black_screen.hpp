// The opaque black picture that erases run to and fades from black run
// from. Every scene change starts one, so the picture is made once per
// screen size and shared by the transitions (they only read it), rather
// than filled anew for each.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// A width x height bitmap of 0xff000000 pixels, as `Bitmap::create_filled`
// makes it. The last size asked for is kept, per thread: transitions run on
// the thread of their game.
std::shared_ptr<const Bitmap> black_screen(std::uint32_t width, std::uint32_t height);

}  // namespace corvalen::gfx
