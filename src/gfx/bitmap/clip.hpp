// Clipping of drawing operations, in 64 bits: coordinates and sizes come
// from game data and may lie anywhere in the i32 range, so their sums must
// never overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "gfx/bitmap/rect.hpp"

namespace corvalen::gfx {

// The positions begin..end - 1.
struct Interval {
  std::int64_t begin = 0;
  std::int64_t end = 0;

  constexpr bool empty() const { return begin >= end; }
  constexpr std::int64_t length() const { return end - begin; }
  constexpr Interval intersect(Interval other) const {
    return {std::max(begin, other.begin), std::min(end, other.end)};
  }
};

// The columns and rows of a rectangle, or of the part of it inside a bitmap.
struct Area {
  Interval columns;
  Interval rows;

  constexpr bool empty() const { return columns.empty() || rows.empty(); }
};

constexpr Area area_of(PixelRect rect) {
  return {{rect.x, std::int64_t{rect.x} + rect.width}, {rect.y, std::int64_t{rect.y} + rect.height}};
}

// The part of the rectangle inside a width x height bitmap.
constexpr Area clip_to(PixelRect rect, std::uint32_t width, std::uint32_t height) {
  const Area area = area_of(rect);
  return {area.columns.intersect({0, width}), area.rows.intersect({0, height})};
}

// A blit after clipping: `width` x `height` pixels from (source_x,
// source_y) of the source to (x, y) of the destination, all inside both.
struct ClippedBlit {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t source_x = 0;
  std::int64_t source_y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  // Offset of the first drawn row from the top of the unclipped source
  // rectangle: the opacity's split counts from there.
  std::int64_t first_row_offset = 0;
};

// Clips the source rectangle to a source_width x source_height source
// (moving the drawing position with a negative start), then the result to a
// destination_width x destination_height destination. Nothing when empty.
std::optional<ClippedBlit> clip_blit(std::int64_t x, std::int64_t y, PixelRect source_rect,
                                     std::uint32_t source_width, std::uint32_t source_height,
                                     std::uint32_t destination_width, std::uint32_t destination_height);

}  // namespace corvalen::gfx
