#include "scenes/fade_in.hpp"

#include <memory>

namespace corvalen::scenes {

void fade_in_from_black(gfx::GraphicsContext& graphics) {
  auto black = gfx::Bitmap::create_filled(graphics.frame.width(), graphics.frame.height(), 0xFF000000);
  auto copy = std::make_shared<gfx::Bitmap>(graphics.frame);
  graphics.transition.start(0, std::move(black), std::move(copy), 6, false);
}

}  // namespace corvalen::scenes
