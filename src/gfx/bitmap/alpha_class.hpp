// The alpha summary of a bitmap or of a 16 x 16 cell. It only selects fast
// paths: `Mixed` is always safe and merely disables them.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/bitmap/pixel.hpp"

namespace corvalen::gfx {

enum class AlphaClass : std::uint8_t {
  Mixed = 0,        // not classified, or some alpha strictly between 0 and 255
  TwoLevel = 1,     // only alpha 0 and 255, and both occur
  Opaque = 2,       // every alpha is 255
  Transparent = 3,  // every alpha is 0, or there are no pixels
};

// The class of a run of pixels.
AlphaClass classify_alpha(std::span<const Pixel> pixels);

}  // namespace corvalen::gfx
