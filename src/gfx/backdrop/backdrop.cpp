/*
 * Works out one drawn area from the frame and the reference layer, tiles both layers into that
 * same area, the second over the first, and tones the result. With no layer present only the tone
 * is applied.
 */
#include "gfx/backdrop/backdrop.hpp"

#include <algorithm>

#include "gfx/transform/transformed_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kBaseWidth = 320;
constexpr std::int32_t kBaseHeight = 240;

// The pattern moves by whole pixels, the division truncating toward zero.
void draw_layer(Bitmap& frame, const Bitmap& layer, LayerVector scroll, PixelRect area) {
  const PixelRect whole{0, 0, static_cast<std::int32_t>(layer.width()), static_cast<std::int32_t>(layer.height())};
  blit_tiled(frame, -(scroll.x / 64), -(scroll.y / 64), whole, layer, area, kFullOpacity, BlitMode::Normal);
}

}  // namespace

void Backdrop::draw(Bitmap& frame) const {
  const auto width = static_cast<std::int32_t>(frame.width());
  const auto height = static_cast<std::int32_t>(frame.height());
  PixelRect area{0, 0, width, height};
  if (const Bitmap* reference = layer1 ? layer1.get() : layer2.get()) {
    if (reference->width() < frame.width()) {
      // Each direction is decided by itself: on a 426 x 240 frame a 320 x 240 layer gets an area
      // 320 wide moved by the x offset, and keeps the full height.
      area.width = std::min(width, kBaseWidth);
      area.x = centre_offset.x;
    }
    if (reference->height() < frame.height()) {
      area.height = std::min(height, kBaseHeight);
      area.y = centre_offset.y;
    }
  }
  area.x = lcf::saturating_add(area.x, origin.x);
  area.y = lcf::saturating_add(area.y, origin.y);

  if (layer1) draw_layer(frame, *layer1, scroll1, area);
  if (layer2) draw_layer(frame, *layer2, scroll2, area);
  // Toning comes last and covers the frame beside the area too.
  if (!tone.neutral()) apply_tone(frame, 0, 0, nullptr, PixelRect{0, 0, width, height}, tone, kFullOpacity);
}

}  // namespace corvalen::gfx
