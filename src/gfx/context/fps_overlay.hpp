// The frame-rate text at the top left and the fast-forward speed text at
// the top right, drawn over every frame. Each is rendered into a bitmap
// once and redrawn only when its dirty flag is set; the player core keeps
// the fields current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/rect.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

struct FpsOverlay {
  FpsOverlay();

  // Draws the frame-rate text at (1, 2) when visible, and the speed text
  // "> x{speed}" 1 pixel from the right and 2 from the top whenever the
  // speed is 2 or more.
  void draw(Bitmap& frame);

  std::string text = "FPS: 60";
  SharedFont font;
  std::shared_ptr<Bitmap> text_bitmap;
  std::shared_ptr<Bitmap> speed_bitmap;
  PixelRect text_rect;
  PixelRect speed_rect;
  std::uint32_t fps = 60;
  std::uint32_t tps = 60;
  std::uint32_t speed = 1;
  bool visible = false;
  bool text_dirty = true;
  bool speed_dirty = true;
};

}  // namespace corvalen::gfx
