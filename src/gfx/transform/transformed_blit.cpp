// The axis-aligned transformed blits: mirrored, tiled and stretched.
#include "gfx/transform/transformed_blit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "gfx/bitmap/clip.hpp"
#include "gfx/transform/transformed_pixel.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using detail::draw_pixel;
using detail::row_at;
using detail::row_draws;

// The offsets k of a run of `length` positions from `start` whose source
// position (start + k, or start + length - 1 - k when mirrored) lies inside
// 0..size - 1.
Interval offsets_inside(std::int64_t start, std::int64_t length, std::int64_t size, bool mirrored) {
  const Interval inside = mirrored ? Interval{start + length - size, start + length} : Interval{-start, size - start};
  return inside.intersect({0, length});
}

// a mod m in 0..m - 1 for m > 0, also for negative a.
std::int64_t floor_mod(std::int64_t a, std::int64_t m) {
  const std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// The source offset that a destination offset samples when `source_size`
// pixels are stretched over `destination_size`: the one under its centre.
std::int64_t sampled_offset(std::int64_t destination_offset, double factor) {
  return detail::floor_to_int((static_cast<double>(destination_offset) + 0.5) * factor);
}

}  // namespace

BlitMode resolve_transformed_mode(BlitMode mode, Opacity opacity, const Bitmap& source) {
  if (mode != BlitMode::Normal) return mode;
  if (!opacity.full()) return BlitMode::Blend;
  return source.alpha_class() == AlphaClass::Opaque || !source.transparent() ? BlitMode::Copy : BlitMode::Blend;
}

void blit_flipped(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect,
                  bool flip_x, bool flip_y, Opacity opacity, BlitMode mode) {
  if (!flip_x && !flip_y) {
    destination.blit(x, y, source, source_rect, opacity, mode);
    return;
  }
  if (opacity.invisible() || source_rect.empty()) return;
  mode = resolve_transformed_mode(mode, opacity, source);
  const std::int64_t width = source_rect.width;
  const std::int64_t height = source_rect.height;
  const Interval rows = offsets_inside(source_rect.y, height, source.height(), flip_y)
                            .intersect({-std::int64_t{y}, std::int64_t{destination.height()} - y});
  const Interval columns = offsets_inside(source_rect.x, width, source.width(), flip_x)
                               .intersect({-std::int64_t{x}, std::int64_t{destination.width()} - x});
  if (rows.empty() || columns.empty()) return;
  for (std::int64_t i = rows.begin; i < rows.end; ++i) {
    // The split counts rows of the image as placed.
    const std::int32_t row_opacity = opacity.for_row(i);
    if (!row_draws(row_opacity, mode)) continue;
    const Pixel* from = row_at(source, flip_y ? source_rect.y + height - 1 - i : source_rect.y + i);
    Pixel* to = row_at(destination, y + i);
    for (std::int64_t j = columns.begin; j < columns.end; ++j) {
      const std::int64_t source_x = flip_x ? source_rect.x + width - 1 - j : source_rect.x + j;
      draw_pixel(to[x + j], from[source_x], row_opacity, mode);
    }
  }
}

void blit_tiled(Bitmap& destination, std::int32_t pattern_x, std::int32_t pattern_y, PixelRect source_rect,
                const Bitmap& source, PixelRect destination_rect, Opacity opacity, BlitMode mode) {
  if (opacity.invisible()) return;
  const Area pattern = clip_to(source_rect, source.width(), source.height());
  const Area target = clip_to(destination_rect, destination.width(), destination.height());
  if (pattern.empty() || target.empty()) return;
  mode = resolve_transformed_mode(mode, opacity, source);
  const std::int64_t width = pattern.columns.length();
  const std::int64_t height = pattern.rows.length();
  for (std::int64_t y = target.rows.begin; y < target.rows.end; ++y) {
    const std::int64_t pattern_row = floor_mod(y - destination_rect.y + pattern_y, height);
    const std::int32_t row_opacity = opacity.for_row(pattern_row);
    if (!row_draws(row_opacity, mode)) continue;
    const Pixel* from = row_at(source, pattern.rows.begin + pattern_row) + pattern.columns.begin;
    Pixel* to = row_at(destination, y);
    std::int64_t column = floor_mod(target.columns.begin - destination_rect.x + pattern_x, width);
    // Whole runs of the pattern row; the source may be the destination.
    const bool copy = mode == BlitMode::Copy && row_opacity > 254;
    for (std::int64_t x = target.columns.begin; x < target.columns.end;) {
      const std::int64_t run = std::min(width - column, target.columns.end - x);
      if (copy) {
        std::memmove(to + x, from + column, static_cast<std::size_t>(run) * sizeof(Pixel));
      } else {
        compose_row(mode, std::span<Pixel>(to + x, static_cast<std::size_t>(run)), from + column, row_opacity);
      }
      x += run;
      column = 0;
    }
  }
}

void blit_scaled(Bitmap& destination, PixelRect destination_rect, const Bitmap& source, PixelRect source_rect,
                 Opacity opacity, BlitMode mode) {
  if (opacity.invisible() || source_rect.empty() || destination_rect.empty()) return;
  const Area target = clip_to(destination_rect, destination.width(), destination.height());
  if (target.empty()) return;
  mode = resolve_transformed_mode(mode, opacity, source);
  const double column_factor = static_cast<double>(source_rect.width) / destination_rect.width;
  const double row_factor = static_cast<double>(source_rect.height) / destination_rect.height;
  // Every row samples the same source columns: they are mapped once (-1
  // outside the source), and the runs of columns inside it are gathered row
  // by row and composed as one. A bitmap scaled onto itself keeps the pixel
  // by pixel order, as a gathered row could hold pixels since overwritten.
  const std::int64_t width = target.columns.length();
  std::vector<std::int64_t> source_columns(static_cast<std::size_t>(width));
  std::vector<Interval> runs;
  for (std::int64_t k = 0; k < width; ++k) {
    const std::int64_t source_x =
        source_rect.x + sampled_offset(target.columns.begin + k - destination_rect.x, column_factor);
    const bool inside = source_x >= 0 && source_x < source.width();
    source_columns[static_cast<std::size_t>(k)] = inside ? source_x : -1;
    if (!inside) continue;
    if (runs.empty() || runs.back().end != k) runs.push_back({k, k});
    runs.back().end = k + 1;
  }
  const bool aliased = &source == &destination;
  std::vector<Pixel> gathered(aliased ? 0 : static_cast<std::size_t>(width));
  for (std::int64_t y = target.rows.begin; y < target.rows.end; ++y) {
    const std::int64_t source_row = sampled_offset(y - destination_rect.y, row_factor);
    const std::int64_t source_y = source_rect.y + source_row;
    if (source_y < 0 || source_y >= source.height()) continue;
    const std::int32_t row_opacity = opacity.for_row(source_row);
    if (!row_draws(row_opacity, mode)) continue;
    const Pixel* from = row_at(source, source_y);
    Pixel* to = row_at(destination, y) + target.columns.begin;
    for (const Interval run : runs) {
      if (aliased) {
        for (std::int64_t k = run.begin; k < run.end; ++k)
          draw_pixel(to[k], from[source_columns[static_cast<std::size_t>(k)]], row_opacity, mode);
        continue;
      }
      for (std::int64_t k = run.begin; k < run.end; ++k)
        gathered[static_cast<std::size_t>(k)] = from[source_columns[static_cast<std::size_t>(k)]];
      compose_row(mode, std::span<Pixel>(to + run.begin, static_cast<std::size_t>(run.length())),
                  gathered.data() + run.begin, row_opacity);
    }
  }
}

}  // namespace corvalen::gfx
