/*
 * Builds the one-bit grey sheet of the ExFont icons from a text file of pixel blocks. Reading,
 * parsing, a wrong icon count or a wrong width each end it with an error before an image is
 * returned.
 */
#include "exfont_sheet.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "pixel_blocks.hpp"
#include "text_files.hpp"

namespace corvalen::tools::images {
namespace {

constexpr int kCell = 12;
constexpr int kColumns = 13;
constexpr int kRows = 4;

}  // namespace

std::expected<test::PngImage, std::string> exfont_sheet(const std::string& icons_file) {
  CORVALEN_ASSIGN_OR_RETURN(const auto text, read_text_file(icons_file));
  const auto icons = parse_pixel_blocks(text, kCell);
  if (!icons) return std::unexpected(fmt::format("{}: {}", icons_file, icons.error()));
  // The sheet must be filled exactly: 13 x 4 = 52 icons.
  if (icons->size() != kColumns * kRows)
    return std::unexpected(fmt::format("{}: {} icons, the sheet holds {}", icons_file, icons->size(), kColumns * kRows));

  test::PngImage png;
  png.width = kColumns * kCell;
  png.height = kRows * kCell;
  png.colour = test::PngColour::Grey;
  png.bit_depth = 1;
  png.samples.assign(static_cast<std::size_t>(png.width) * png.height, 0);
  for (std::size_t n = 0; n < icons->size(); ++n) {
    const PixelBlock& icon = (*icons)[n];
    if (icon.width != kCell) return std::unexpected(fmt::format("{}: line {}: icons are 12 pixels wide", icons_file, icon.line));
    // Icons run left to right, then down: icon 14 is in column 1 of row 1, so its corner is at 12,
    // 12.
    const std::size_t left = n % kColumns * kCell;
    const std::size_t top = n / kColumns * kCell;
    // The lowest bit of a row is its leftmost pixel.
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        png.samples[(top + y) * png.width + left + x] = static_cast<std::uint16_t>((icon.rows[y] >> x) & 1U);
  }
  return png;
}

}  // namespace corvalen::tools::images
