// The built-in ExFont sheet: 156 x 48 pixels, 1-bit greyscale, the 52
// hand-drawn icons of exfont_icons.txt in 4 rows of 13 cells of 12 x 12,
// white on black.
#pragma once

#include <expected>
#include <string>

#include "support/image/png.hpp"

namespace corvalen::tools::images {

std::expected<test::PngImage, std::string> exfont_sheet(const std::string& icons_file);

}  // namespace corvalen::tools::images
