/*
 * Picks the plain or the toned picture, finds which frame columns the map covers, tiles the
 * picture there over the full height and clears columns beside it. A horizontally looping map
 * skips the column work and fills the whole width. Positions are computed in 64 bits and wrapped
 * into the picture before the blit.
 */
#include "gfx/backdrop/panorama.hpp"

#include <algorithm>

#include "gfx/transform/transformed_blit.hpp"

namespace corvalen::gfx {
namespace {

// x modulo a positive size, in 0..size - 1.
std::int32_t wrap(std::int64_t x, std::uint32_t size) {
  // The remainder keeps the sign of x: -5 with size 320 gives -5, which becomes 315. The size must
  // not be 0, which draw ensures by leaving early on an empty bitmap.
  const std::int64_t m = x % size;
  return static_cast<std::int32_t>(m < 0 ? m + size : m);
}

// Sets columns [from, to) of every row to transparent black.
void clear_columns(Bitmap& frame, std::int64_t from, std::int64_t to) {
  // Holding `to` at or above `from` makes a reversed range clear nothing.
  from = std::clamp<std::int64_t>(from, 0, frame.width());
  to = std::clamp<std::int64_t>(to, from, frame.width());
  for (std::uint32_t y = 0; y < frame.height(); ++y) {
    const auto row = frame.row(y);
    std::fill(row.begin() + from, row.begin() + to, 0u);
  }
}

}  // namespace

void Panorama::draw(Bitmap& frame) {
  if (!bitmap || bitmap->empty() || opacity <= 0) return;
  if (tone_changed && !tone.neutral()) {
    tone_changed = false;
    const PixelRect whole{0, 0, static_cast<std::int32_t>(bitmap->width()), static_cast<std::int32_t>(bitmap->height())};
    // The tone goes into a new copy, so `bitmap` stays untoned and the next tone starts from the
    // original colours.
    cache = Bitmap::create(bitmap->width(), bitmap->height(), bitmap->transparent());
    apply_tone(*cache, 0, 0, bitmap.get(), whole, tone, kFullOpacity);
  }
  // While the flag stays set for a neutral tone, the plain picture is drawn.
  const Bitmap& picture = !tone.neutral() && cache ? *cache : *bitmap;

  const std::int64_t width = frame.width();
  const std::int64_t height = frame.height();
  std::int64_t left = 0;
  std::int64_t drawn = width;
  if (!loop_x) {
    const std::int64_t map_left = std::int64_t{origin.x} - view_x / 16;
    left = std::max<std::int64_t>(map_left, 0);
    if (left >= width) return;
    // With origin x 0, `view_x` 1600, 30 tiles and a frame 426 wide, the map starts at -100, so
    // 480 - 100 = 380 columns are covered and the rest are cleared below.
    const std::int64_t covered = std::max<std::int64_t>(16 * std::int64_t{map_width}, width) + std::min<std::int64_t>(map_left, 0);
    drawn = std::min(covered, width - left);
    if (left + drawn <= 0) return;
  }

  // The blit takes the offset at the area's left edge, so `left` is added to keep the picture in
  // place when the area starts further right.
  const std::int64_t pattern_x = std::int64_t{origin.x} + left - scroll.x - shift.x;
  const std::int64_t pattern_y = std::int64_t{origin.y} - scroll.y - shift.y;
  const PixelRect whole{0, 0, static_cast<std::int32_t>(picture.width()), static_cast<std::int32_t>(picture.height())};
  blit_tiled(frame, wrap(pattern_x, picture.width()), wrap(pattern_y, picture.height()), whole, picture,
             PixelRect{static_cast<std::int32_t>(left), 0, static_cast<std::int32_t>(std::max<std::int64_t>(drawn, 0)),
                       static_cast<std::int32_t>(height)},
             Opacity{opacity, opacity, 0}, BlitMode::Normal);

  if (loop_x) return;
  const std::int64_t map_column = std::int64_t{origin.x} + left;
  if (map_column < 0 && pattern_x < 0) {
    clear_columns(frame, 0, std::min(width, -map_column));
  } else if (drawn < width) {
    clear_columns(frame, std::max<std::int64_t>(drawn, 0), width);
  }
}

}  // namespace corvalen::gfx
