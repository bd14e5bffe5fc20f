// The default screen transitions of scenes: a scene that comes in fades in
// from opaque black to the frame as drawn, one that leaves fades the frame
// out to black, each over 6 frames. A scene may show itself from black
// with another transition kind instead (the game's battle settings).
#pragma once

#include <cstdint>

#include "gfx/context/graphics_context.hpp"

namespace corvalen::scenes {

// Shows the frame as drawn from opaque black with transition `kind`, at
// the kind's own length.
void show_from_black(gfx::GraphicsContext& graphics, std::uint8_t kind);
void fade_in_from_black(gfx::GraphicsContext& graphics);
void fade_out_to_black(gfx::GraphicsContext& graphics);

}  // namespace corvalen::scenes
