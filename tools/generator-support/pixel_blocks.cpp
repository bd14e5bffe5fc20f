/*
 * Converts between small bitmaps and their drawing as text, a header line followed by rows of '.'
 * and '#'. Parsing splits the text into lines, then takes it block by block and stops at the first
 * error, with a message that names the line.
 */
#include "pixel_blocks.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"

namespace corvalen::tools {
namespace {

// Applies only between blocks; within a block such a line counts as a row.
bool is_comment(std::string_view line) { return line.empty() || line.front() == ';'; }

std::expected<std::uint32_t, std::string> parse_row(std::string_view row, int width, int line) {
  if (static_cast<int>(row.size()) != width)
    return std::unexpected(fmt::format("line {}: row is {} wide, block is {}", line, row.size(), width));
  std::uint32_t bits = 0;
  for (int x = 0; x < width; ++x) {
    if (row[x] == '#') {
      // Bit 0 is the leftmost pixel, so "#..#" gives 1 + 8 = 9.
      bits |= 1U << x;
    } else if (row[x] != '.') {
      return std::unexpected(fmt::format("line {}: '{}' is neither '.' nor '#'", line, row[x]));
    }
  }
  return bits;
}

}  // namespace

std::expected<std::vector<PixelBlock>, std::string> parse_pixel_blocks(std::string_view text, int height) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  std::vector<PixelBlock> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (is_comment(lines[i])) continue;
    PixelBlock block;
    block.header = std::string(lines[i]);
    block.line = static_cast<int>(i + 1);
    // The last row sits at index i + height, which must exist: a header at index 0 with height 8
    // needs nine lines.
    if (i + height >= lines.size())
      return std::unexpected(fmt::format("line {}: block '{}' has fewer than {} rows", block.line, block.header, height));
    // The first row sets the width for the others; 32 pixels fill the row's integer.
    block.width = static_cast<int>(lines[i + 1].size());
    if (block.width < 1 || block.width > 32)
      return std::unexpected(fmt::format("line {}: rows must be 1 to 32 pixels wide", block.line + 1));
    for (int y = 0; y < height; ++y) {
      // `i` counts from 0 and the header is line i + 1, so the first row is line i + 2.
      const int line = static_cast<int>(i) + 2 + y;
      CORVALEN_ASSIGN_OR_RETURN(const auto row, parse_row(lines[i + 1 + y], block.width, line));
      block.rows.push_back(row);
    }
    // Moves to the block's last row; the loop's own step then goes past it.
    i += height;
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::string format_pixel_block(std::string_view header, int width, const std::vector<std::uint32_t>& rows) {
  std::string out(header);
  out += '\n';
  for (std::uint32_t bits : rows) {
    for (int x = 0; x < width; ++x) out += ((bits >> x) & 1U) != 0 ? '#' : '.';
    out += '\n';
  }
  // The blank line is skipped as a comment when the text is parsed.
  out += '\n';
  return out;
}

}  // namespace corvalen::tools
