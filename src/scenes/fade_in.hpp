// The default screen transitions of scenes: a scene that comes in fades in
// from opaque black to the frame as drawn, one that leaves fades the frame
// out to black, each over 6 frames.
#pragma once

#include "gfx/context/graphics_context.hpp"

namespace corvalen::scenes {

void fade_in_from_black(gfx::GraphicsContext& graphics);
void fade_out_to_black(gfx::GraphicsContext& graphics);

}  // namespace corvalen::scenes
