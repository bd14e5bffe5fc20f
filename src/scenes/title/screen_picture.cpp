/*
 * Loads and paints pictures that fill the whole screen. A picture may be null all the way through:
 * loading reports a failure as null, and drawing turns null into a black screen, so callers need
 * no check between the two.
 */
#include "scenes/title/screen_picture.hpp"

#include <algorithm>

#include "gfx/context/graphics_context.hpp"
#include "gfx/transform/transformed_blit.hpp"

namespace corvalen::scenes {

namespace {
constexpr gfx::Pixel kOpaqueBlack = 0xFF000000;
}

void fill_black(gfx::Bitmap& target) { std::ranges::fill(target.pixels(), kOpaqueBlack); }

void draw_screen_picture(gfx::Bitmap& target, const gfx::Bitmap* picture) {
  // Black goes down first, so it shows wherever the picture does not cover the target and is the
  // whole result without one.
  fill_black(target);
  if (!picture || picture->empty()) return;
  const auto whole = [](const gfx::Bitmap& b) {
    return gfx::PixelRect{0, 0, static_cast<std::int32_t>(b.width()), static_cast<std::int32_t>(b.height())};
  };
  // Equal sizes need no scaling; otherwise width and height stretch separately, so the proportions
  // can change.
  if (picture->width() == target.width() && picture->height() == target.height()) {
    target.blit(0, 0, *picture, whole(*picture), gfx::kFullOpacity, gfx::BlitMode::Normal);
  } else {
    gfx::blit_scaled(target, whole(target), *picture, whole(*picture), gfx::kFullOpacity, gfx::BlitMode::Normal);
  }
}

std::shared_ptr<gfx::Bitmap> load_screen_picture(const runtime::GameParts& game, gfx::ImageFolder folder,
                                                 const std::string& name) {
  if (name.empty()) return nullptr;
  auto loaded = game.graphics.image_cache.load(game.file_system, folder, name, false);
  // Any load failure becomes null here, and the reason is not passed on.
  return loaded ? std::move(*loaded) : nullptr;
}

}  // namespace corvalen::scenes
