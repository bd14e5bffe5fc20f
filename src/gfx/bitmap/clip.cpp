/*
 * Trims a blit one axis at a time, first against the source bitmap and then against the
 * destination. When a start is cut off on one side, the other side's start moves by the same
 * amount, so pixels stay paired. If either axis ends up empty, the whole blit is dropped.
 */
#include "gfx/bitmap/clip.hpp"

namespace corvalen::gfx {
namespace {

// One axis of the clipping: position, source start and length.
struct Axis {
  std::int64_t position;
  std::int64_t source;
  std::int64_t length;
};

bool clip_axis(Axis& axis, std::int64_t source_size, std::int64_t destination_size) {
  // A negative source start shortens the run and moves the drawing position.
  if (axis.source < 0) {
    // Position 5, source -3, length 10 become position 8, source 0, length 7.
    axis.length += axis.source;
    axis.position -= axis.source;
    axis.source = 0;
  }
  if (axis.source + axis.length > source_size) axis.length = source_size - axis.source;
  // A source start at or past source_size has a length of zero or less by now.
  if (axis.length < 1) return false;
  if (axis.position < 0) {
    // Source plus length stays the same here, so the source end checked above still holds.
    axis.length += axis.position;
    axis.source -= axis.position;
    axis.position = 0;
  }
  if (axis.position + axis.length > destination_size) axis.length = destination_size - axis.position;
  return axis.length >= 1;
}

}  // namespace

std::optional<ClippedBlit> clip_blit(std::int64_t x, std::int64_t y, PixelRect source_rect,
                                     std::uint32_t source_width, std::uint32_t source_height,
                                     std::uint32_t destination_width, std::uint32_t destination_height) {
  Axis columns{x, source_rect.x, source_rect.width};
  Axis rows{y, source_rect.y, source_rect.height};
  if (!clip_axis(columns, source_width, destination_width) || !clip_axis(rows, source_height, destination_height)) {
    return std::nullopt;
  }
  return ClippedBlit{columns.position, rows.position, columns.source, rows.source,
                     columns.length,   rows.length,   rows.source - source_rect.y};
}

}  // namespace corvalen::gfx
