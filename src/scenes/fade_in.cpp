#include "scenes/fade_in.hpp"

#include <memory>
#include <optional>

#include "gfx/transition/black_screen.hpp"
#include "gfx/transition/screen_copy.hpp"

namespace corvalen::scenes {

namespace {
constexpr std::int32_t kFadeFrames = 6;

// The shown frame is copied: the scene draws its next frames into
// graphics.frame while the transition runs.
void show(gfx::GraphicsContext& graphics, std::uint8_t kind, std::optional<std::int32_t> frames) {
  graphics.transition.start(kind, gfx::black_screen(graphics.frame.width(), graphics.frame.height()),
                            gfx::screen_copy(graphics.frame), frames, false);
}
}  // namespace

void show_from_black(gfx::GraphicsContext& graphics, std::uint8_t kind) { show(graphics, kind, std::nullopt); }

void fade_in_from_black(gfx::GraphicsContext& graphics) { show(graphics, 0, kFadeFrames); }

void fade_out_to_black(gfx::GraphicsContext& graphics) {
  graphics.transition.start_erase(1, gfx::screen_copy(graphics.frame), kFadeFrames);
}

}  // namespace corvalen::scenes
