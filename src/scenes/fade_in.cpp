#include "scenes/fade_in.hpp"

#include <memory>

#include "gfx/transition/black_screen.hpp"

namespace corvalen::scenes {

namespace {
constexpr std::int32_t kFadeFrames = 6;
}

void fade_in_from_black(gfx::GraphicsContext& graphics) {
  auto black = gfx::black_screen(graphics.frame.width(), graphics.frame.height());
  auto copy = std::make_shared<gfx::Bitmap>(graphics.frame);
  graphics.transition.start(0, std::move(black), std::move(copy), kFadeFrames, false);
}

void fade_out_to_black(gfx::GraphicsContext& graphics) {
  graphics.transition.start_erase(1, std::make_shared<gfx::Bitmap>(graphics.frame), kFadeFrames);
}

}  // namespace corvalen::scenes
