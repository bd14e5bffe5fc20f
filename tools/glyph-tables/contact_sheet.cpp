/*
 * Paints a table into one RGBA image, box by box, and hands it to the PNG writer, whose result is
 * returned.
 */
#include "contact_sheet.hpp"

#include "support/image/png.hpp"

namespace corvalen::tools::glyphs {
namespace {

constexpr std::uint32_t kColumns = 64;
constexpr std::uint32_t kBox = 14;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kCellShade = 0xFFE8E8E8;

}  // namespace

std::expected<void, std::string> write_contact_sheet(const std::filesystem::path& file, const Table& table) {
  // Rounds up, so 65 glyphs take two rows.
  const auto rows = static_cast<std::uint32_t>((table.size() + kColumns - 1) / kColumns);
  test::RgbaImage image;
  image.width = kColumns * kBox;
  // An empty table still gets one blank row, which keeps the image height above zero.
  image.height = std::max<std::uint32_t>(rows, 1) * kBox;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, kWhite);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Glyph& glyph = table[i];
    // The offset of 1 centres a 12-pixel cell in its box, leaving a one-pixel white margin around
    // it.
    const std::uint32_t left = static_cast<std::uint32_t>(i % kColumns) * kBox + 1;
    const std::uint32_t top = static_cast<std::uint32_t>(i / kColumns) * kBox + 1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < glyph.width(); ++x) {
        const bool ink = ((glyph.rows[y] >> x) & 1U) != 0;
        // Clear pixels are shaded so that the cell's width shows even for a blank glyph.
        image.pixels[(top + y) * image.width + left + x] = ink ? kInk : kCellShade;
      }
    }
  }
  return test::write_png_rgba(file, image);
}

}  // namespace corvalen::tools::glyphs
