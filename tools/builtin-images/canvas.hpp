// An RGB drawing surface for the built-in pictures, stored as an 8-bit
// indexed PNG whose palette is made of the colours actually drawn.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "support/image/png.hpp"

namespace corvalen::tools::images {

// Opaque colours, red in the lowest byte.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return 0xFF000000U | static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r);
}
int red(std::uint32_t colour);
int green(std::uint32_t colour);
int blue(std::uint32_t colour);
// a + (b - a) x t / steps, per channel, rounded down.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int t, int steps);

class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t fill);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t at(int x, int y) const { return pixels_[y * width_ + x]; }
  // Points outside the canvas are ignored.
  void set(int x, int y, std::uint32_t colour);
  void fill(int x, int y, int w, int h, std::uint32_t colour);

  // Palette entry 0 is `first_entry` whether drawn or not; the other
  // entries follow in the order their colours first occur. More than 256
  // colours is an error.
  std::expected<test::PngImage, std::string> to_indexed_png(std::uint32_t first_entry) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace corvalen::tools::images
