// Hand-editable pictures of small monochrome cells, shared by the generators.
// A file is a sequence of blocks; each block is a header line followed by a
// fixed number of pixel rows of '.' (clear) and '#' (set), all of one width.
// Blank lines and lines starting with ';' between blocks are comments.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::tools {

struct PixelBlock {
  std::string header;
  int width = 0;
  std::vector<std::uint32_t> rows;  // bit i = column i
  int line = 0;                     // line of the header, 1-based
};

// Reads every block of `text`, each `height` rows high and at most 32 wide.
std::expected<std::vector<PixelBlock>, std::string> parse_pixel_blocks(std::string_view text, int height);

// One block in the form parse_pixel_blocks reads, ending with a blank line.
std::string format_pixel_block(std::string_view header, int width, const std::vector<std::uint32_t>& rows);

}  // namespace corvalen::tools
