/*
 * Keeps one line of text together with its measured width, so that it can be extended or scrolled.
 * `set_text` resets the pen and scroll and passes the text to `append_text`, which draws it and
 * advances the pen. `update`, called once a frame, redraws the stored text shifted left, but only
 * with a marquee set and a text wider than the inner width.
 */
#include "scenes/windows/help.hpp"

#include <algorithm>

namespace corvalen::scenes {

HelpWindow HelpWindow::make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  HelpWindow w;
  static_cast<Window&>(w) = Window::make(x, y, width, height);
  return w;
}

HelpWindow HelpWindow::with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                           std::int32_t height) {
  HelpWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  return w;
}

void HelpWindow::set_text(const runtime::GameParts& game, std::string_view new_text) {
  if (new_text == text && colour == 0 && !centred) return;
  text.clear();
  pen_x = text_width = scroll = 0;
  bounce_back = false;
  clear_contents();
  append_text(game, new_text);
}

void HelpWindow::append_text(const runtime::GameParts& game, std::string_view more) {
  const std::int32_t w = measure_text(game, more).width;
  draw_text(game, pen_x, 2, 0, more);
  text += more;
  colour = 0;
  centred = false;
  pen_x += w;
  text_width = pen_x;
}

void HelpWindow::update(const runtime::GameParts& game) {
  Window::update(game);
  const std::int32_t inner = std::max(width - 2 * padding_x, 0);
  if (marquee == 0 || text.empty() || text_width - inner <= 0) return;
  const std::int32_t old = frame_count;
  // Counting in unsigned avoids signed overflow; the parity test below scrolls on every second
  // counted call.
  frame_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame_count) + 1);
  if (old % 2 == 0) return;
  if (marquee == 2) {
    // The second copy follows 32 pixels behind the first. For a text 200 wide, scroll runs from 0
    // to 231, and at the wrap that copy has reached the first one's start, so no jump shows.
    scroll = (scroll + 1) % (text_width + 32);
  } else if (bounce_back) {
    if (--scroll <= 0) bounce_back = false;
  } else if (++scroll >= text_width - inner) {
    bounce_back = true;
  }
  clear_contents();
  draw_text(game, -scroll, 2, colour, text);
  if (marquee == 2) draw_text(game, text_width - scroll + 32, 2, colour, text);
}

}  // namespace corvalen::scenes
