// The default screen transition of a scene that comes in: from opaque
// black to the frame as drawn, over 6 frames.
#pragma once

#include "gfx/context/graphics_context.hpp"

namespace corvalen::scenes {

void fade_in_from_black(gfx::GraphicsContext& graphics);

}  // namespace corvalen::scenes
