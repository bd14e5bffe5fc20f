/*
 * Keeps the battle log as a list of ready lines and draws four of them. Text comes in through
 * `push_message` or `push_text`, is split at line feeds, and each piece goes to `push_line`, which
 * may wrap it before adding it to `lines`. Pushing only sets `needs_refresh`; the new lines are
 * not drawn until `refresh` repaints from `first_line` and clears the mark.
 */
#include "battle/windows/battle_message_window.hpp"

#include <algorithm>
#include <span>

#include "battle/text/battle_messages.hpp"
#include "battle/text/line_wrap.hpp"
#include "gfx/context/graphics_context.hpp"
#include "gfx/text/text_measure.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/messages/term_codes.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kLineHeight = 16;
constexpr std::int32_t kTopMargin = 2;
// The window's frame and a margin are not written on.
constexpr std::int32_t kWrapMargin = 20;

// Empty pieces are kept: a text that ends in a line feed gives an empty last piece, and an empty
// text gives one empty piece.
template <typename Push>
void for_each_piece(std::string_view text, Push push) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    push(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

BattleMessageWindow BattleMessageWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y,
                                              std::int32_t width, std::int32_t height) {
  BattleMessageWindow window;
  static_cast<scenes::Window&>(window) = scenes::Window::with_system_graphic(game, x, y, width, height);
  window.create_contents(width - 16, height - 16);
  return window;
}

void BattleMessageWindow::push_message(std::string_view template_text, std::string_view name,
                                       const runtime::GameParts& game) {
  push_text(phrase_with_name(std::string(template_text), name, game), game);
}

void BattleMessageWindow::push_text(std::string_view text, const runtime::GameParts& game) {
  for_each_piece(text, [&](std::string_view piece) { push_line(piece, game); });
}

void BattleMessageWindow::push_line(std::string_view line, const runtime::GameParts& game) {
  needs_refresh = true;
  const std::int32_t limit = width - kWrapMargin;
  // Outside template style, or in a window 20 pixels wide or less, the line is stored whole; a
  // width of 320 wraps at 300.
  if (!runtime::template_style(game.term_context()) || limit < 1) {
    runtime::push_plain_message_line(lines, std::string(line));
    return;
  }
  const gfx::Font& font = *scenes::main_font(game);
  const gfx::Font& exfont = *game.graphics.exfont;
  const GlyphWidth glyph_width = [&](char32_t c) {
    const std::string text = runtime::code_points_to_text(std::span<const char32_t>(&c, 1));
    return gfx::measure_text_size(font, exfont, text).width;
  };
  for (std::string& piece : wrap_line(line, limit, glyph_width))
    runtime::push_plain_message_line(lines, std::move(piece));
}

void BattleMessageWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  // A negative `first_line` counts as 0, since the cast to an unsigned index would turn it into a
  // huge one. An index past the end draws nothing.
  const auto first = static_cast<std::size_t>(std::max(first_line, 0));
  // The four rows land at y 2, 18, 34 and 50.
  for (std::size_t i = first; i < lines.size() && i < first + kShownLines; ++i)
    draw_text(game, 0, kTopMargin + kLineHeight * static_cast<std::int32_t>(i - first), 0, lines[i]);
  needs_refresh = false;
}

}  // namespace corvalen::battle
