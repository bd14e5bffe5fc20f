/*
 * Builds a list window from command texts and draws one text per row. Setting the commands resets
 * the enabled flags and selection, sizes the contents and draws all rows, while later changes
 * redraw a single row. Each row's position follows from line_height, which must be set first.
 */
#include "scenes/windows/command.hpp"

#include <algorithm>
#include <utility>

#include "lcf/database/database.hpp"

namespace corvalen::scenes {

// A font size of 12 gives 16 and one of 20 gives 24; sizes below 1 count as 1.
std::int32_t list_line_height(const runtime::GameParts& game) {
  return std::max(std::max(main_font(game)->pixel_size(), 1) + 4, 16);
}

std::vector<std::string> yes_no_commands(const runtime::GameParts& game) {
  const lcf::Terms& terms = game.database.terms;
  return {terms.yes.empty() ? "Yes" : terms.yes, terms.no.empty() ? "No" : terms.no};
}

CommandWindow CommandWindow::make(const runtime::GameParts& game, std::vector<std::string> commands, std::int32_t width,
                                  std::int32_t rows) {
  if (width < 0) {
    width = 0;
    for (const std::string& c : commands) width = std::max(width, measure_text(game, c).width);
    width += 16;
  }
  if (rows < 0) rows = static_cast<std::int32_t>(commands.size());
  const std::int32_t lh = list_line_height(game);
  CommandWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, 0, 0, width, rows * lh + 16);
  // Needed before set_commands, which sizes and draws the rows with it.
  w.line_height = lh;
  w.set_commands(game, std::move(commands));
  return w;
}

void CommandWindow::set_commands(const runtime::GameParts& game, std::vector<std::string> new_commands) {
  commands = std::move(new_commands);
  enabled.assign(commands.size(), true);
  item_count = static_cast<std::int32_t>(commands.size());
  // An empty list has no selection, marked by -1, yet its contents keep the height of one row.
  index = commands.empty() ? -1 : 0;
  create_contents(std::max(width - 16, 0), std::max(item_count, 1) * line_height);
  oy = 0;
  update_cursor_rect();
  refresh(game);
}

namespace {

// A negative index turns into a huge unsigned one and so counts as disabled.
std::int32_t command_colour(const CommandWindow& window, std::int32_t i) {
  const bool on = static_cast<std::size_t>(i) < window.enabled.size() && window.enabled[static_cast<std::size_t>(i)];
  return on ? 0 : 3;
}

}  // namespace

void CommandWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  for (std::int32_t i = 0; i < item_count; ++i) draw_item(game, i, command_colour(*this, i));
}

void CommandWindow::set_item_text(const runtime::GameParts& game, std::int32_t i, std::string text) {
  if (i < 0 || static_cast<std::size_t>(i) >= commands.size()) return;
  commands[static_cast<std::size_t>(i)] = std::move(text);
  draw_item(game, i, command_colour(*this, i));
}

void CommandWindow::draw_item(const runtime::GameParts& game, std::int32_t i, std::int32_t colour) {
  if (i < 0 || static_cast<std::size_t>(i) >= commands.size()) return;
  const std::int32_t lh = line_height;
  // Removes the row's old pixels and its run, so replaced text is neither seen nor published. The
  // new run is appended at the end, whatever the row.
  clear_rect({0, i * lh, static_cast<std::int32_t>(contents_mut().width()), lh});
  draw_text(game, 0, i * lh + lh / 8, colour, commands[static_cast<std::size_t>(i)]);
}

}  // namespace corvalen::scenes
