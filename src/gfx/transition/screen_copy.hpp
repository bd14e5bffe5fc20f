// The copies of the frame that transitions run from or to. Every scene
// change takes one or two; a copy of a screen no transition nor anything
// else holds any more lends its storage to the next copy, so that a scene
// change writes into memory already in place rather than allocating a
// screen (and, in the builds with a checking allocator, mapping it afresh).
#pragma once

#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// A copy of `frame`: its pixels, tile classes, sampled colours and every
// flag, with a change stamp of its own. The storage of two earlier copies
// is kept per thread (transitions run on the thread of their game) and
// reused once the copy it held is released; while both are held the copy
// is made anew.
std::shared_ptr<const Bitmap> screen_copy(const Bitmap& frame);

}  // namespace corvalen::gfx
