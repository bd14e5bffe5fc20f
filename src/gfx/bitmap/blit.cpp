#include <array>
#include <cstring>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/bitmap/clip.hpp"

namespace corvalen::gfx {
namespace {

// How the rows of a blit are drawn.
enum class BlitPath {
  RowCopy,    // every row copied whole, alpha included
  AlphaTest,  // source pixels with alpha other than 0 replace the destination
  PerPixel,   // composition in the blit's mode
};

BlitPath choose_path(const Bitmap& source, Opacity opacity, BlitMode mode) {
  if (!opacity.full()) return BlitPath::PerPixel;
  const bool two_level = source.alpha_class() == AlphaClass::TwoLevel;
  switch (mode) {
    case BlitMode::Normal:
      if (!source.transparent() || source.alpha_class() == AlphaClass::Opaque) return BlitPath::RowCopy;
      return two_level ? BlitPath::AlphaTest : BlitPath::PerPixel;
    case BlitMode::Blend:
      return two_level ? BlitPath::AlphaTest : BlitPath::PerPixel;
    case BlitMode::Copy:
      return BlitPath::RowCopy;
    default:
      return BlitPath::PerPixel;
  }
}

void alpha_test_row(Pixel* destination, const Pixel* source, std::size_t count) {
  // Written as a select so that the compiler can vectorise it.
  for (std::size_t i = 0; i < count; ++i) destination[i] = alpha(source[i]) != 0 ? source[i] : destination[i];
}

// The blit at a 64-bit position, so that wrapped copies never overflow.
void blit_at(Bitmap& destination, std::int64_t x, std::int64_t y, const Bitmap& source, PixelRect source_rect,
             Opacity opacity, BlitMode mode) {
  if (source.alpha_class() == AlphaClass::Transparent || opacity.invisible()) return;
  const auto clipped = clip_blit(x, y, source_rect, source.width(), source.height(), destination.width(),
                                 destination.height());
  if (!clipped) return;
  const BlitPath path = choose_path(source, opacity, mode);
  const auto width = static_cast<std::size_t>(clipped->width);
  // Rows found by index arithmetic in place: small blits (tiles, glyphs)
  // would otherwise spend more on finding their rows than on copying them.
  const Pixel* const source_pixels = source.pixels().data();
  Pixel* const destination_pixels = destination.pixels().data();
  const auto row_start = [](std::int64_t row, std::uint32_t stride, std::int64_t column) {
    return static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column);
  };
  for (std::int64_t i = 0; i < clipped->height; ++i) {
    const Pixel* from = source_pixels + row_start(clipped->source_y + i, source.width(), clipped->source_x);
    Pixel* to = destination_pixels + row_start(clipped->y + i, destination.width(), clipped->x);
    switch (path) {
      // Rows of whole tiles (the tilemap draws hundreds a frame) take a
      // fixed-size form that the compiler inlines instead of a call per row.
      case BlitPath::RowCopy:
        // A bitmap may be blitted onto itself.
        if (width == kTileSize) {
          // Through registers, so that overlapping rows stay correct.
          std::array<Pixel, kTileSize> tile_row;
          std::memcpy(tile_row.data(), from, sizeof tile_row);
          std::memcpy(to, tile_row.data(), sizeof tile_row);
        } else {
          std::memmove(to, from, width * sizeof(Pixel));
        }
        break;
      case BlitPath::AlphaTest:
        if (width == kTileSize) alpha_test_row(to, from, kTileSize);
        else alpha_test_row(to, from, width);
        break;
      case BlitPath::PerPixel: {
        const std::int32_t row_opacity = opacity.for_row(clipped->first_row_offset + i);
        // Rows at opacity 0 draw nothing, except that `Copy` writes them with alpha 0.
        if (row_opacity <= 0 && mode != BlitMode::Copy) break;
        compose_row(mode, std::span<Pixel>(to, width), from, row_opacity);
        break;
      }
    }
  }
}

}  // namespace

void Bitmap::blit(std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect, Opacity opacity,
                  BlitMode mode) {
  blit_at(*this, x, y, source, source_rect, opacity, mode);
}

void Bitmap::blit_wrapping(std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect, bool wrap_x,
                           bool wrap_y, Opacity opacity) {
  if (opacity.invisible()) return;
  blit_at(*this, x, y, source, source_rect, opacity, BlitMode::Normal);
  const std::int64_t wrapped_x = std::int64_t{x} - width_;
  const std::int64_t wrapped_y = std::int64_t{y} - height_;
  const bool across = wrap_x && std::int64_t{x} + source_rect.width > width_;
  const bool down = wrap_y && std::int64_t{y} + source_rect.height > height_;
  if (across) {
    blit_at(*this, wrapped_x, y, source, source_rect, opacity, BlitMode::Normal);
    if (down) {
      blit_at(*this, x, wrapped_y, source, source_rect, opacity, BlitMode::Normal);
      blit_at(*this, wrapped_x, wrapped_y, source, source_rect, opacity, BlitMode::Normal);
    }
  } else if (down) {
    blit_at(*this, x, wrapped_y, source, source_rect, opacity, BlitMode::Normal);
  }
}

}  // namespace corvalen::gfx
