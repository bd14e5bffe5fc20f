// The blit shape that the colour effects share: clipping and the opacity
// split as for `Bitmap::blit`, each source pixel recoloured by a function
// and then composed with `Normal` at its effective alpha. Source pixels
// with alpha 0 draw nothing.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/clip.hpp"

namespace corvalen::gfx::detail {

// `recolour` maps a source pixel to the pixel to compose; it keeps alpha.
template <class Recolour>
void blit_recoloured(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source,
                     PixelRect source_rect, Opacity opacity, Recolour recolour) {
  if (opacity.invisible() || source.alpha_class() == AlphaClass::Transparent) return;
  const auto clipped = clip_blit(x, y, source_rect, source.width(), source.height(), destination.width(),
                                 destination.height());
  if (!clipped) return;
  for (std::int64_t i = 0; i < clipped->height; ++i) {
    const std::int32_t row_opacity = opacity.for_row(clipped->first_row_offset + i);
    if (row_opacity <= 0) continue;
    const Pixel* from = source.row(static_cast<std::uint32_t>(clipped->source_y + i)).data() + clipped->source_x;
    Pixel* to = destination.row(static_cast<std::uint32_t>(clipped->y + i)).data() + clipped->x;
    for (std::int64_t j = 0; j < clipped->width; ++j) {
      if (alpha(from[j]) == 0) continue;
      const Pixel recoloured = recolour(from[j]);
      to[j] = compose_over(recoloured, effective_alpha(recoloured, row_opacity), to[j]);
    }
  }
}

// Applies `recolour` in place to every pixel of the rectangle (clipped to
// the bitmap) whose alpha is not 0.
template <class Recolour>
void recolour_in_place(Bitmap& bitmap, PixelRect rect, Recolour recolour) {
  const Area area = clip_to(rect, bitmap.width(), bitmap.height());
  if (area.empty()) return;
  for (std::int64_t y = area.rows.begin; y < area.rows.end; ++y) {
    Pixel* row = bitmap.row(static_cast<std::uint32_t>(y)).data();
    for (std::int64_t x = area.columns.begin; x < area.columns.end; ++x) {
      if (alpha(row[x]) != 0) row[x] = recolour(row[x]);
    }
  }
}

}  // namespace corvalen::gfx::detail
