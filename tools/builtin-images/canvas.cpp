/*
 * Implements the canvas as a flat array of pixels, row by row, and its conversion to an indexed
 * PNG. Drawing works on full colours; the palette is built only during the conversion.
 */
#include "canvas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

namespace corvalen::tools::images {

int red(std::uint32_t colour) { return static_cast<int>(colour & 0xFF); }
int green(std::uint32_t colour) { return static_cast<int>((colour >> 8) & 0xFF); }
int blue(std::uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); }

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int t, int steps) {
  // The division truncates toward zero, so a falling channel stays nearer to a: from 10 to 5 at
  // step 1 of 2 gives 10 - 2 = 8. steps must not be 0.
  const auto channel = [&](int ca, int cb) { return ca + (cb - ca) * t / steps; };
  return rgb(channel(red(a), red(b)), channel(green(a), green(b)), channel(blue(a), blue(b)));
}

Canvas::Canvas(int width, int height, std::uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::set(int x, int y, std::uint32_t colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = colour;
}

void Canvas::fill(int x, int y, int w, int h, std::uint32_t colour) {
  // Rectangles may overhang the canvas, because set drops the points outside.
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) set(column, row, colour);
}

std::expected<test::PngImage, std::string> Canvas::to_indexed_png(std::uint32_t first_entry) const {
  test::PngImage png;
  png.width = static_cast<std::uint32_t>(width_);
  png.height = static_cast<std::uint32_t>(height_);
  png.colour = test::PngColour::Indexed;
  png.bit_depth = 8;
  png.palette.push_back(first_entry);
  std::unordered_map<std::uint32_t, std::uint16_t> index{{first_entry, 0}};
  for (std::uint32_t colour : pixels_) {
    // The palette size before the push is the index a new colour will get; for a known colour
    // emplace keeps the old one.
    auto [it, added] = index.emplace(colour, static_cast<std::uint16_t>(png.palette.size()));
    if (added) png.palette.push_back(colour);
    png.samples.push_back(it->second);
  }
  if (png.palette.size() > 256) return std::unexpected(fmt::format("{} colours do not fit a palette", png.palette.size()));
  return png;
}

}  // namespace corvalen::tools::images
