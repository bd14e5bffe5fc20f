// The blits whose mapping needs trigonometry: the wave and the rotation.
// Both work in f64 and convert back to integers with saturation.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "gfx/bitmap/clip.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "gfx/transform/transformed_pixel.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

using detail::draw_pixel;
using detail::floor_to_int;
using detail::row_at;
using detail::row_draws;


}  // namespace

// Maps each destination row back to one source row, then each pixel of it back to a source column,
// so enlarging leaves no gaps. Columns are clipped anew for each row because the shift moves them.
void blit_waved(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& source, PixelRect source_rect,
                std::int32_t wave_depth, double zoom_x, double zoom_y, double wave_phase, Opacity opacity,
                BlitMode mode) {
  if (opacity.invisible() || source_rect.empty() || zoom_x <= 0 || zoom_y <= 0) return;
  const std::int32_t width = floor_to_int(source_rect.width * zoom_x);
  const std::int32_t height = floor_to_int(source_rect.height * zoom_y);
  // A NaN zoom passes the test above but gives a size of 0 here, as does width 3 at zoom 0.25.
  if (width <= 0 || height <= 0) return;
  mode = resolve_transformed_mode(mode, opacity, source);
  const double column_step = 1 / zoom_x;
  const double row_step = 1 / zoom_y;
  // Keeps y + j on the destination: y = -5 starts at j = 5. Widening y before negating it keeps
  // the lowest 32-bit value from overflowing.
  const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t end = std::min<std::int64_t>(std::int64_t{destination.height()} - y, height);
  for (std::int64_t j = first; j < end; ++j) {
    // Samples at the row's centre: with zoom_y 2, j = 3 gives 3.5 * 0.5 = 1.75, so source row 1.
    const std::int64_t source_row = floor_to_int((static_cast<double>(j) + 0.5) * row_step);
    const std::int64_t source_y = source_rect.y + source_row;
    if (source_y < 0 || source_y >= source.height()) continue;
    const std::int32_t row_opacity = opacity.for_row(source_row);
    if (!row_draws(row_opacity, mode)) continue;
    // The wave starts at the first row drawn on the destination.
    const double angle = static_cast<double>(j - first) * (2 * std::numbers::pi) / (zoom_y * 32) + wave_phase;
    // With wave_depth 3 and zoom_x 1 a row moves at most 6 pixels either way; the cast truncates,
    // so -2.7 becomes -2.
    const std::int64_t shift = lcf::saturating_cast<std::int32_t>(wave_depth * 2.0 * zoom_x * std::sin(angle));
    const std::int64_t left = std::int64_t{x} + shift;
    // Keeps left + i on the destination: left = 310 and width 20 on 320 columns end i at 10, while
    // left = -3 starts it at 3.
    const std::int64_t column_end = std::min<std::int64_t>(std::int64_t{destination.width()} - left, width);
    const Pixel* from = row_at(source, source_y);
    Pixel* to = row_at(destination, y + j);
    for (std::int64_t i = std::max<std::int64_t>(0, -left); i < column_end; ++i) {
      const std::int64_t source_x = source_rect.x + floor_to_int((static_cast<double>(i) + 0.5) * column_step);
      if (source_x < 0 || source_x >= source.width()) continue;
      draw_pixel(to[left + i], from[source_x], row_opacity, mode);
    }
  }
}

// Projects the source rectangle forward to bound the area it can touch, then maps each pixel
// centre of that area back to the source. A negative zoom is let through and mirrors the image.
void blit_rotated(Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t origin_x, std::int32_t origin_y,
                  const Bitmap& source, double angle, double zoom_x, double zoom_y, PixelRect source_rect,
                  Opacity opacity, BlitMode mode) {
  if (opacity.invisible() || source_rect.empty() || zoom_x == 0 || zoom_y == 0) return;
  if (mode == BlitMode::Normal) mode = BlitMode::Blend;
  const double cos_a = std::cos(angle);
  const double sin_a = std::sin(angle);
  // The linear part: (u, v) relative to the origin goes to
  // (u·zx·cos − v·zy·sin, u·zx·sin + v·zy·cos).
  const double determinant = (zoom_x * cos_a) * (zoom_y * cos_a) + (zoom_y * sin_a) * (zoom_x * sin_a);
  // NaN fails the comparison too.
  if (!(std::abs(determinant) >= 1e-12)) return;

  const double width = source_rect.width;
  const double height = source_rect.height;
  const auto map = [&](double u, double v) {
    const double du = u - origin_x;
    const double dv = v - origin_y;
    return std::array<double, 2>{x + du * zoom_x * cos_a - dv * zoom_y * sin_a,
                                 y + du * zoom_x * sin_a + dv * zoom_y * cos_a};
  };
  // The mapping is affine, so the extremes of the turned rectangle lie at its corners and these
  // four points bound it.
  const std::array<std::array<double, 2>, 4> corners{map(0, 0), map(width, 0), map(0, height), map(width, height)};
  double low_x = corners[0][0], high_x = low_x, low_y = corners[0][1], high_y = low_y;
  for (const auto& corner : corners) {
    if (!std::isfinite(corner[0]) || !std::isfinite(corner[1])) return;
    low_x = std::min(low_x, corner[0]);
    high_x = std::max(high_x, corner[0]);
    low_y = std::min(low_y, corner[1]);
    high_y = std::max(high_y, corner[1]);
  }
  // Rounded outwards to a half-open range, so a partly covered edge pixel is still tested: 3.2 to
  // 7.5 becomes columns 3 to 7.
  const Interval columns = Interval{lcf::saturating_cast<std::int64_t>(std::floor(low_x)),
                                    lcf::saturating_cast<std::int64_t>(std::ceil(high_x))}
                               .intersect({0, destination.width()});
  const Interval rows = Interval{lcf::saturating_cast<std::int64_t>(std::floor(low_y)),
                                 lcf::saturating_cast<std::int64_t>(std::ceil(high_y))}
                            .intersect({0, destination.height()});
  if (columns.empty() || rows.empty()) return;

  for (std::int64_t row = rows.begin; row < rows.end; ++row) {
    Pixel* to = row_at(destination, row);
    const double dy = static_cast<double>(row) + 0.5 - y;
    for (std::int64_t column = columns.begin; column < columns.end; ++column) {
      // The centre mapped back: the inverse rotation, then the inverse zoom.
      const double dx = static_cast<double>(column) + 0.5 - x;
      // A quarter turn at zoom 1 with origin (0, 0) placed at (10, 10): column 9, row 12 has dx =
      // -0.5 and dy = 2.5, giving u = 2.5 and v = 0.5, source pixel (2, 0).
      const double u = (dx * cos_a + dy * sin_a) / zoom_x + origin_x;
      const double v = (dy * cos_a - dx * sin_a) / zoom_y + origin_y;
      // The bounding area is larger than a turned rectangle, so its corners are dropped here. The
      // negated test also drops NaN.
      if (!(u >= 0 && u < width && v >= 0 && v < height)) continue;
      const std::int64_t offset_u = floor_to_int(u);
      const std::int64_t offset_v = floor_to_int(v);
      const std::int64_t source_x = source_rect.x + offset_u;
      const std::int64_t source_y = source_rect.y + offset_v;
      if (source_x < 0 || source_x >= source.width() || source_y < 0 || source_y >= source.height()) continue;
      // Looked up per pixel, since one destination row can cross many source rows once the image
      // is turned.
      const std::int32_t row_opacity = opacity.for_row(offset_v);
      if (row_opacity <= 0) continue;
      draw_pixel(to[column], row_at(source, source_y)[source_x], row_opacity, mode);
    }
  }
}

}  // namespace corvalen::gfx
