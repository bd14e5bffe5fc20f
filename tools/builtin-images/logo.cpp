/*
 * Paints the logo in layers on one canvas and converts it to an indexed PNG. The vignette covers
 * the whole area first, the emblem overwrites its middle and the two lines of text go on last, so
 * the order of the calls decides what stays visible.
 */
#include "logo.hpp"

#include <cmath>
#include <numbers>

#include "canvas.hpp"
#include "lettering.hpp"

namespace corvalen::tools::images {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kCentreX = 160;
constexpr int kCentreY = 112;
constexpr int kRadius = 52;
constexpr std::string_view kCaption = "Classic adventures, played anew";
constexpr std::string_view kName = "Corvalen";

void vignette(Canvas& canvas) {
  const double corner = std::hypot(kWidth / 2.0, kHeight / 2.0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double r = std::hypot(x + 0.5 - kWidth / 2.0, y + 0.5 - kHeight / 2.0) / corner;
      // The step is 0 at the centre and 20 in the corners: pixel (0, 0) has r = 0.997, which
      // rounds to 20. Whole steps limit the gradient to 21 blends.
      canvas.set(x, y, mix(rgb(28, 40, 44), rgb(4, 6, 8), static_cast<int>(std::lround(r * 20)), 20));
    }
  }
}

// Outer ring lit from above, a dark groove, a disc darkening outwards, and
// in it a light arc open to the right around a centre dot.
void emblem(Canvas& canvas) {
  const std::uint32_t light = rgb(225, 255, 225);
  for (int y = kCentreY - kRadius; y <= kCentreY + kRadius; ++y) {
    for (int x = kCentreX - kRadius; x <= kCentreX + kRadius; ++x) {
      const double dx = x - kCentreX;
      const double dy = y - kCentreY;
      const double d = std::hypot(dx, dy);
      // Taking the absolute value folds the lower half onto the upper, so 0 points right and 180
      // left, and one comparison opens the arc on both sides of the axis.
      const double angle = std::abs(std::atan2(dy, dx)) * 180 / std::numbers::pi;
      if (d > kRadius) continue;
      if (d > 46) {
        // The step follows the height alone: 0 at y = 60, 6 at y = 112 and 12 at y = 164.
        canvas.set(x, y, mix(rgb(140, 230, 140), rgb(40, 150, 70), (y - (kCentreY - kRadius)) * 12 / (2 * kRadius), 12));
      } else if (d > 44) {
        canvas.set(x, y, rgb(10, 40, 20));
      } else if ((d >= 20 && d <= 30 && angle > 40) || d <= 6) {
        canvas.set(x, y, light);
      } else {
        canvas.set(x, y, mix(rgb(70, 190, 90), rgb(20, 90, 40), static_cast<int>(d) * 16 / 44, 16));
      }
    }
  }
}

void centred_text(Canvas& canvas, int y, std::uint8_t selector, std::string_view text, std::uint32_t colour, int scale) {
  // An odd remainder puts its extra pixel on the right: text 101 wide starts at 219 / 2 = 109.
  draw_text(canvas, (kWidth - text_width(selector, text, scale)) / 2, y, selector, text, colour, scale);
}

}  // namespace

std::expected<test::PngImage, std::string> logo() {
  Canvas canvas(kWidth, kHeight, rgb(0, 0, 0));
  vignette(canvas);
  emblem(canvas);
  centred_text(canvas, 30, 3, kCaption, rgb(190, 205, 195), 1);
  centred_text(canvas, 182, 0, kName, rgb(235, 250, 235), 2);
  return canvas.to_indexed_png(rgb(0, 0, 0));
}

}  // namespace corvalen::tools::images
