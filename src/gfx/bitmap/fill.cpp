/*
 * Fills a rectangle with a colour, directly or through a mask's alpha, or draws another bitmap
 * through such a mask. Each operation first intersects the rectangle with every bitmap involved.
 * The pixel loops then rely on that area and index rows without further bounds checks.
 */
#include <algorithm>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/clip.hpp"

namespace corvalen::gfx {
namespace {

// The destination columns and rows whose pixel in another bitmap, placed
// with its (origin_x, origin_y) under the rectangle's corner, lies inside it.
Area covered_by(PixelRect rect, const Bitmap& other, std::int64_t origin_x, std::int64_t origin_y) {
  // Destination column x reads column origin_x + x - rect.x of the other bitmap. With rect.x 10
  // and origin_x 3, its column 0 falls on destination column 7, and a width of 8 covers columns
  // 7..14.
  const std::int64_t left = rect.x - origin_x;
  const std::int64_t top = rect.y - origin_y;
  return {{left, left + other.width()}, {top, top + other.height()}};
}

// Disjoint areas give an interval whose begin lies past its end, which empty() also reports.
Area intersect(Area a, Area b) { return {a.columns.intersect(b.columns), a.rows.intersect(b.rows)}; }

// The alpha a masked pixel draws with: the mask's alpha scales it.
std::uint32_t masked_alpha(std::uint32_t a, std::uint32_t mask_alpha) {
  return mask_alpha == 255 ? a : scaled_product(a, mask_alpha);
}

}  // namespace

void Bitmap::fill_blend(PixelRect rect, Pixel colour) {
  const std::uint32_t a = alpha(colour);
  if (a == 0) return;
  const Area area = clip_to(rect, width_, height_);
  // Needed before the subspan below: a negative column length would turn into a huge size_t.
  if (area.empty()) return;
  for (std::int64_t y = area.rows.begin; y < area.rows.end; ++y) {
    const auto pixels = row(static_cast<std::uint32_t>(y)).subspan(static_cast<std::size_t>(area.columns.begin),
                                                                    static_cast<std::size_t>(area.columns.length()));
    // An opaque colour hides what was there, so the old pixels need not be read.
    if (a == 255) {
      std::ranges::fill(pixels, colour);
    } else {
      for (Pixel& p : pixels) p = compose_over(colour, a, p);
    }
  }
}

void Bitmap::fill_masked(PixelRect rect, const Bitmap& mask, std::int32_t mask_x, std::int32_t mask_y, Pixel colour) {
  const std::uint32_t a = alpha(colour);
  if (a == 0) return;
  const Area area = intersect(clip_to(rect, width_, height_), covered_by(rect, mask, mask_x, mask_y));
  if (area.empty()) return;
  for (std::int64_t y = area.rows.begin; y < area.rows.end; ++y) {
    // y is 64-bit, so the whole sum is computed in 64 bits before the cast; covered_by keeps the
    // result within the mask's rows.
    const Pixel* mask_row = mask.row(static_cast<std::uint32_t>(mask_y + y - rect.y)).data();
    Pixel* to = row(static_cast<std::uint32_t>(y)).data();
    for (std::int64_t x = area.columns.begin; x < area.columns.end; ++x) {
      // Only the mask's alpha counts, not its colour; where it is 0 the destination pixel stays
      // untouched.
      const std::uint32_t m = alpha(mask_row[mask_x + x - rect.x]);
      if (m != 0) to[x] = compose_over(colour, masked_alpha(a, m), to[x]);
    }
  }
}

void Bitmap::blit_masked(PixelRect rect, const Bitmap& mask, std::int32_t mask_x, std::int32_t mask_y,
                         const Bitmap& source, std::int32_t source_x, std::int32_t source_y) {
  // Three limits apply here: a pixel is drawn only where destination, mask and source all have
  // one.
  const Area area = intersect(intersect(clip_to(rect, width_, height_), covered_by(rect, mask, mask_x, mask_y)),
                              covered_by(rect, source, source_x, source_y));
  if (area.empty()) return;
  for (std::int64_t y = area.rows.begin; y < area.rows.end; ++y) {
    const Pixel* mask_row = mask.row(static_cast<std::uint32_t>(mask_y + y - rect.y)).data();
    const Pixel* source_row = source.row(static_cast<std::uint32_t>(source_y + y - rect.y)).data();
    Pixel* to = row(static_cast<std::uint32_t>(y)).data();
    for (std::int64_t x = area.columns.begin; x < area.columns.end; ++x) {
      const std::uint32_t m = alpha(mask_row[mask_x + x - rect.x]);
      if (m == 0) continue;
      const Pixel s = source_row[source_x + x - rect.x];
      // The scaled alpha is passed beside s, whose own alpha bits still hold the unscaled value.
      to[x] = compose_over(s, masked_alpha(alpha(s), m), to[x]);
    }
  }
}

}  // namespace corvalen::gfx
