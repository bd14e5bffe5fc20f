/*
 * Turns a window description into lines, colour runs and a pixel size without drawing; the caller
 * supplies the text measuring. layout_picture_window splits each entry into lines, hands them to
 * split_colour_runs with a colour that carries on from line to line, and tracks the furthest right
 * and bottom edges for sides left open. fits_image_cap judges the resulting size.
 */
#include "scenes/spriteset_map/picture_window_layout.hpp"

#include <algorithm>
#include <charconv>

#include "lcf/limits.hpp"

namespace corvalen::scenes {
namespace {

// Two bytes in UTF-8, so a yen sign puts the "c" of a colour code one byte further on than a
// backslash does.
constexpr std::string_view kYen = "\xC2\xA5";
constexpr std::int32_t kDefaultLineHeight = 12;
constexpr std::int32_t kDefaultSpacing = 2;
constexpr std::int32_t kBorderMargin = 8;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A signed 32-bit decimal number with white space around it, and nothing else.
std::optional<std::int32_t> parse_colour(std::string_view inside) {
  while (!inside.empty() && is_space(inside.front())) inside.remove_prefix(1);
  while (!inside.empty() && is_space(inside.back())) inside.remove_suffix(1);
  // from_chars takes a minus sign but no plus sign.
  if (inside.starts_with('+')) {
    inside.remove_prefix(1);
    // Without this check "+-5" would be read as -5, because from_chars accepts the minus sign left
    // behind.
    if (inside.starts_with('-') || inside.starts_with('+')) return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), value);
  // Empty input, trailing characters as in "3x" and values beyond 32 bits all end here.
  if (error != std::errc{} || end != inside.data() + inside.size()) return std::nullopt;
  return value;
}

// The length of the escape character at `at` (a backslash or a yen sign),
// 0 when there is none.
std::size_t escape_length(std::string_view line, std::size_t at) {
  if (line[at] == '\\') return 1;
  if (line.substr(at).starts_with(kYen)) return kYen.size();
  return 0;
}

// The views returned point into `storage`, which must outlive them unchanged. A carriage return is
// dropped just before a line feed and kept elsewhere. There is at least one line: "" gives one
// empty line, "a\n" gives "a" and an empty one.
std::vector<std::string_view> split_lines(std::string_view text, std::string& storage) {
  storage.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    storage.push_back(text[i]);
  }
  std::vector<std::string_view> lines;
  std::string_view rest = storage;
  for (auto cut = rest.find('\n'); cut != std::string_view::npos; cut = rest.find('\n')) {
    lines.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

std::vector<TextRun> split_colour_runs(std::string_view line, std::int32_t& colour) {
  std::vector<TextRun> runs;
  std::string gathered;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t escape = escape_length(line, i);
    const std::size_t open = i + escape + 1;
    // For "\c[3]" at i = 0, escape is 1 and open is 2, the bracket's place. A code that is
    // malformed or unclosed falls through and stays in the text as written.
    if (escape > 0 && open < line.size() && (line[open - 1] == 'c' || line[open - 1] == 'C') && line[open] == '[') {
      const std::size_t close = line.find(']', open + 1);
      if (close != std::string_view::npos) {
        if (const auto value = parse_colour(line.substr(open + 1, close - open - 1))) {
          // Text gathered so far belongs to the old colour, so it is stored before the colour
          // changes: "ab\c[3]cd" from colour 0 gives "ab" in 0 and "cd" in 3. Adjacent codes leave
          // no empty run.
          if (!gathered.empty()) runs.push_back({colour, std::move(gathered)});
          gathered.clear();
          colour = *value;
          i = close + 1;
          continue;
        }
      }
    }
    gathered.push_back(line[i]);
    ++i;
  }
  if (!gathered.empty()) runs.push_back({colour, std::move(gathered)});
  return runs;
}

PictureWindowLayout layout_picture_window(const runtime::GameWindow& window, const MeasureText& measure) {
  PictureWindowLayout layout;
  layout.margin = window.border_margin ? kBorderMargin : 0;
  std::int64_t widest = 0;
  std::int64_t lowest = 0;
  std::string storage;
  for (const runtime::GameWindowText& entry : window.texts) {
    const std::int64_t line_height = entry.font_size > 0 ? entry.font_size : kDefaultLineHeight;
    const std::int64_t spacing = entry.line_spacing >= 3 ? entry.line_spacing : kDefaultSpacing;
    WindowTextLayout text{.x = entry.position_x, .lines = {}};
    std::int64_t y = entry.position_y;
    // Reset for each entry, but kept across the lines within it.
    std::int32_t colour = 0;
    for (const std::string_view line : split_lines(entry.text, storage)) {
      WindowLine laid{.y = y, .runs = split_colour_runs(line, colour)};
      std::int64_t right = entry.position_x;
      for (const TextRun& run : laid.runs) right += measure(run.text);
      widest = std::max(widest, right);
      // Spacing follows the last line too: two lines from y = 0 at the defaults of 12 and 2 give a
      // bottom edge of 28.
      y += line_height + spacing;
      text.lines.push_back(std::move(laid));
    }
    lowest = std::max(lowest, y);
    layout.texts.push_back(std::move(text));
  }
  // A positive size is taken as it stands, with no margin added. A fitted size is at least 1,
  // which fits_image_cap needs in order to divide by the width.
  layout.width = window.width > 0 ? window.width : std::max<std::int64_t>(widest + 2 * layout.margin, 1);
  layout.height = window.height > 0 ? window.height : std::max<std::int64_t>(lowest + 2 * layout.margin, 1);
  return layout;
}

bool fits_image_cap(const PictureWindowLayout& layout) {
  // Four bytes a pixel. Dividing avoids a product that could overflow: with room for 100 pixels, a
  // width of 30 allows a height of 3.
  constexpr std::int64_t kPixels = static_cast<std::int64_t>(limits::kDecodedImageBytes / 4);
  return layout.width <= kPixels && layout.height <= kPixels / layout.width;
}

}  // namespace corvalen::scenes
