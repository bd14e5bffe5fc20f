/*
 * Draws a sprite either straight from its bitmap or from a cached copy with the effects already
 * applied. draw leaves early when nothing can show, then normalises effect_rect, refreshes or
 * drops the copy, and picks a rectangle in the chosen source's coordinates. Last it splits the
 * opacity for the bush rows and calls draw_transformed. The cached_ fields and bitmap_changed
 * carry state from one draw to the next.
 */
#include "gfx/sprite/sprite.hpp"

#include <algorithm>

#include "gfx/effects/flash.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using i64 = std::int64_t;

PixelRect whole(const Bitmap& bitmap) {
  return {0, 0, lcf::saturating_cast<std::int32_t>(bitmap.width()),
          lcf::saturating_cast<std::int32_t>(bitmap.height())};
}

// The non-negative remainder.
i64 euclid_mod(i64 value, i64 divisor) {
  // C++ remainders take the dividend's sign: -3 % 10 is -3, which becomes 7.
  const i64 r = value % divisor;
  return r < 0 ? r + divisor : r;
}

// A negative x or y shortens the rectangle, which then starts at 0.
PixelRect without_negative_corner(PixelRect r) {
  if (r.x < 0) {
    // x -5 with width 20 becomes x 0 with width 15; the width may drop to zero or below.
    r.width = lcf::saturating_add(r.width, r.x);
    r.x = 0;
  }
  if (r.y < 0) {
    r.height = lcf::saturating_add(r.height, r.y);
    r.y = 0;
  }
  return r;
}

}  // namespace

void Sprite::set_bitmap(std::shared_ptr<Bitmap> new_bitmap) {
  src_rect = new_bitmap ? whole(*new_bitmap) : PixelRect{};
  effect_rect = src_rect;
  bitmap = std::move(new_bitmap);
  // The cached key does not identify the bitmap, so a new one of equal size is noticed only
  // through this flag.
  bitmap_changed = true;
}

bool Sprite::needs_effects() const { return !tone.neutral() || alpha(flash_colour) != 0 || flip_x || flip_y; }

bool Sprite::key_changed() const {
  return tone != cached_tone || flash_colour != cached_flash || flip_x != cached_flip_x ||
         flip_y != cached_flip_y || effects_dirty;
}

void Sprite::normalise_effect_rect() {
  PixelRect& r = effect_rect;
  r = without_negative_corner(r);
  const i64 width = bitmap->width();
  const i64 height = bitmap->height();
  // With the corner outside the bitmap the size stays uncut, since width - r.x could be zero or
  // negative.
  if (r.x < width && r.y < height) {
    if (i64{r.x} + r.width > width) r.width = static_cast<std::int32_t>(width - r.x);
    if (i64{r.y} + r.height > height) r.height = static_cast<std::int32_t>(height - r.y);
  }
}

void Sprite::build_effect_copy() {
  // The size comes from game data; Bitmap::create gives an empty copy above
  // the image size cap, and an empty copy draws nothing.
  auto copy = Bitmap::create(static_cast<std::uint32_t>(std::max(effect_rect.width, 0)),
                             static_cast<std::uint32_t>(std::max(effect_rect.height, 0)), true);
  if (!copy->empty()) {
    const PixelRect all = whole(*copy);
    blit_flipped(*copy, 0, 0, *bitmap, effect_rect, flip_x, flip_y, kFullOpacity, BlitMode::Copy);
    // Tone goes on before the flash, so the flash colour itself is not toned.
    if (!tone.neutral()) apply_tone(*copy, 0, 0, nullptr, all, tone, kFullOpacity);
    if (alpha(flash_colour) != 0) blit_flashed(*copy, 0, 0, nullptr, all, flash_colour, kFullOpacity);
  }
  copy->analyze(kAnalyzeAlpha);
  effect_cache = std::move(copy);
  cached_tone = tone;
  cached_flash = flash_colour;
  cached_flip_x = flip_x;
  cached_flip_y = flip_y;
  // Stored even when the copy is empty, so an oversized rectangle is not tried again on each draw.
  cached_rect = effect_rect;
  effects_dirty = false;
}

// Intersects both rectangles in bitmap coordinates, then shifts the overlap into the copy and
// mirrors it for flips.
PixelRect Sprite::effect_copy_source() const {
  const Bitmap& copy = *effect_cache;
  const i64 left = std::max<i64>(src_rect.x, effect_rect.x);
  const i64 top = std::max<i64>(src_rect.y, effect_rect.y);
  const i64 width = std::min(i64{src_rect.x} + src_rect.width, i64{effect_rect.x} + effect_rect.width) - left;
  const i64 height = std::min(i64{src_rect.y} + src_rect.height, i64{effect_rect.y} + effect_rect.height) - top;
  if (width < 1 || height < 1 || copy.empty()) return {};
  const i64 copy_width = copy.width();
  const i64 copy_height = copy.height();
  i64 u = euclid_mod(left - effect_rect.x, copy_width);
  i64 v = euclid_mod(top - effect_rect.y, copy_height);
  // In a copy 96 wide, a frame at u 24 of width 24 lies at 96 - 24 - 24 = 48 once flipped.
  if (flip_x) u = copy_width - width - u;
  if (flip_y) v = copy_height - height - v;
  return {lcf::saturating_cast<std::int32_t>(u), lcf::saturating_cast<std::int32_t>(v),
          lcf::saturating_cast<std::int32_t>(width), lcf::saturating_cast<std::int32_t>(height)};
}

PixelRect Sprite::plain_source() const {
  PixelRect r = without_negative_corner(src_rect);
  // x 120 in a bitmap 100 wide gives width -20; draw tests the result for empty.
  r.width = static_cast<std::int32_t>(std::min<i64>(r.width, i64{bitmap->width()} - r.x));
  r.height = static_cast<std::int32_t>(std::min<i64>(r.height, i64{bitmap->height()} - r.y));
  return r;
}

void Sprite::draw(Bitmap& target) {
  if (src_rect.empty() || (opacity <= 0 && bush_opacity <= 0) || !bitmap) return;
  // Only an untransformed sprite can be ruled out by its plain rectangle. Returning here leaves
  // bitmap_changed set, so the copy is still rebuilt when the sprite comes back into view.
  if (zoom_x == 1.0 && zoom_y == 1.0 && angle == 0.0 && wave_depth == 0) {
    const i64 left = i64{x} - origin_x + offset_x;
    const i64 top = i64{y} - origin_y + offset_y;
    if (left >= i64{target.width()} || top >= i64{target.height()} || left + src_rect.width < 1 ||
        top + src_rect.height < 1) {
      return;
    }
  }
  normalise_effect_rect();

  const Bitmap* source = bitmap.get();
  PixelRect rect;
  if (needs_effects()) {
    const bool same_place = effect_rect.x == cached_rect.x && effect_rect.y == cached_rect.y &&
                            effect_rect.width == cached_rect.width;
    if (!same_place || key_changed() || effect_rect.height != cached_rect.height || bitmap_changed ||
        !effect_cache) {
      build_effect_copy();
    }
    bitmap_changed = false;
    source = effect_cache.get();
    rect = effect_copy_source();
  } else {
    // With the copy gone, the null test above forces a rebuild when effects return, so
    // bitmap_changed can be cleared.
    effect_cache.reset();
    bitmap_changed = false;
    rect = plain_source();
  }
  if (rect.empty()) return;

  // A split of 0 would make every row use the upper opacity, so a bush as
  // deep as the image or deeper gives every row the bush opacity instead.
  Opacity drawn{opacity, opacity, 0};
  if (bush_depth >= rect.height) {
    drawn = {bush_opacity, bush_opacity, 0};
  } else if (bush_depth > 0) {
    // Height 32 and depth 8 split at row 24.
    drawn = {opacity, bush_opacity, rect.height - bush_depth};
  }
  draw_transformed(target, x, y, lcf::saturating_sub(origin_x, offset_x), lcf::saturating_sub(origin_y, offset_y),
                          *source, zoom_x, zoom_y, angle, wave_phase, rect, drawn, wave_depth, blend_mode);
}

}  // namespace corvalen::gfx
