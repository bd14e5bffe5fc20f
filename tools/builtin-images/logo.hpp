// The start-up logo: 320 x 240 pixels, 8-bit indexed. A circular green
// emblem centred on a dark vignette, a caption above it and "Corvalen"
// below, set with the built-in glyph tables. Palette entry 0 (black, which
// a decode with transparency makes see-through) is used by no pixel.
#pragma once

#include <expected>
#include <string>

#include "support/image/png.hpp"

namespace corvalen::tools::images {

std::expected<test::PngImage, std::string> logo();

}  // namespace corvalen::tools::images
