/*
 * Sizes the contents of a list from its entry count and works out where entries and their counts
 * are drawn.
 */
#include "scenes/windows/list_entries.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "lcf/log_sink.hpp"
#include "runtime/base/game_log.hpp"

namespace corvalen::scenes {

void ListEntries::size_contents(const runtime::GameParts& game, bool clamp_index, std::string_view what) {
  const std::int32_t c = std::max(columns, 1);
  // Rounds up, in 64 bits so that a huge count cannot overflow: 5 entries in 2 columns give 3
  // rows.
  const std::int64_t rows = (std::int64_t{std::max(item_count, 0)} + c - 1) / c;
  const std::int64_t h = std::max<std::int64_t>(rows * line_height, height - 2 * padding_y);
  const std::int32_t w = std::max(width - 2 * padding_x, 0);
  create_contents(w, static_cast<std::int32_t>(std::min<std::int64_t>(h, INT32_MAX)));
  if (w > 0 && h > 0 && contents->width() == 0 && !cap_logged) {
    cap_logged = true;
    game.log.log(lcf::LogLevel::Warning,
                 fmt::format("The {} list of {} entries is too large to draw; it stays selectable", what, item_count));
  }
  // Only the upper end is limited, so -1 for no cursor stays as it is.
  if (clamp_index) index = std::min(index, item_count - 1);
  update_cursor_rect();
}

ListEntries::Place ListEntries::entry_place(std::int32_t i) const {
  const std::int32_t c = std::max(columns, 1);
  const std::int32_t cw = width / c, k = i % c, r = i / c, lh = line_height;
  // With a width of 320, 2 columns and a line height of 16, entry 5 lies in column 1 of row 2, at
  // x 160 and y 34.
  return {cw * k, r * lh + lh / 8, cw};
}

void ListEntries::draw_count(const runtime::GameParts& game, const Place& place, std::string_view separator, std::int32_t value,
                             std::int32_t colour) {
  draw_text(game, place.x + place.column_width - 40, place.y, colour, fmt::format("{}{:>3}", separator, value));
}

}  // namespace corvalen::scenes
