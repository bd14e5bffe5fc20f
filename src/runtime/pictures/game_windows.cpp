/*
 * Holds the text windows that pictures carry and converts them to and from their saved form.
 * Windows sit in a list by id, entry n - 1 for id n, which grows only when a swap needs a higher
 * id. GamePictures calls find to clear a window with its picture and swap to let it follow one.
 */
#include "runtime/pictures/game_windows.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "runtime/base/game_log.hpp"

namespace corvalen::runtime {

// The new value is built from the current id before it is assigned, so everything but the id
// returns to its default.
void GameWindow::clear() { *this = GameWindow{.id = id}; }

void GameWindow::assign(const GameWindow& description) {
  // Kept aside because the copy overwrites it with the description's id, and a window's id has to
  // go on matching its place in the list.
  const std::int32_t own_id = id;
  *this = description;
  id = own_id;
}

// Copies field by field, unpacking the flags into separate bools; to_save is its counterpart, so a
// field added to one belongs in the other.
GameWindow GameWindow::from_save(const lcf::SaveCExtWindow& save) {
  GameWindow window{.id = save.id,
                    .system_name = save.system_name,
                    .width = save.width,
                    .height = save.height,
                    .message_stretch = save.message_stretch,
                    .draw_frame = save.flags[lcf::SaveCExtWindow::kDrawFrame],
                    .border_margin = save.flags[lcf::SaveCExtWindow::kBorderMargin]};
  window.texts.reserve(save.texts.size());
  for (const lcf::SaveCExtText& text : save.texts) {
    window.texts.push_back({.text = text.text,
                            .font_name = text.font_name,
                            .position_x = text.position_x,
                            .position_y = text.position_y,
                            .font_size = text.font_size,
                            .letter_spacing = text.letter_spacing,
                            .line_spacing = text.line_spacing,
                            .draw_gradient = text.flags[lcf::SaveCExtText::kDrawGradient],
                            .draw_shadow = text.flags[lcf::SaveCExtText::kDrawShadow],
                            .bold = text.flags[lcf::SaveCExtText::kBold],
                            .italic = text.flags[lcf::SaveCExtText::kItalic]});
  }
  return window;
}

lcf::SaveCExtWindow GameWindow::to_save() const {
  lcf::SaveCExtWindow save;
  save.id = id;
  save.system_name = system_name;
  save.width = width;
  save.height = height;
  save.message_stretch = message_stretch;
  // Given by position, so the order must agree with the indexes from_save reads, kDrawFrame and
  // then kBorderMargin.
  save.flags = {draw_frame, border_margin};
  save.texts.reserve(texts.size());
  for (const GameWindowText& text : texts) {
    lcf::SaveCExtText& out = save.texts.emplace_back();
    out.text = text.text;
    out.font_name = text.font_name;
    out.position_x = text.position_x;
    out.position_y = text.position_y;
    out.font_size = text.font_size;
    out.letter_spacing = text.letter_spacing;
    out.line_spacing = text.line_spacing;
    // The order matters here as well: gradient, shadow, bold, italic, as from_save reads them by
    // index.
    out.flags = {text.draw_gradient, text.draw_shadow, text.bold, text.italic};
  }
  return save;
}

GameWindow* GameWindows::find(std::int32_t id) {
  // An id without a window gives null, and the list does not grow. A pointer returned earlier is
  // no longer valid once swap has added windows.
  if (id < 1 || std::cmp_greater(id, list.size())) return nullptr;
  return &list[static_cast<std::size_t>(id) - 1];
}

void GameWindows::swap(std::int32_t a, std::int32_t b, GameLog& log) {
  if (a == b || (a < 1 && b < 1)) return;
  if (a > limits::kMaxPictureId || b > limits::kMaxPictureId) {
    log.log(lcf::LogLevel::Warning,
            fmt::format("GameWindows::swap: window id {} or {} above the limit {} ignored", a, b, limits::kMaxPictureId));
    return;
  }
  // The list is filled up to the higher id with empty windows, so the find calls below can't
  // return null for an id of 1 or more.
  const auto wanted = static_cast<std::size_t>(std::max(a, b));
  while (list.size() < wanted) list.push_back(GameWindow{.id = static_cast<std::int32_t>(list.size()) + 1});
  // An id below 1 stands for no window, so the other one is emptied and keeps its place.
  if (a < 1) return find(b)->clear();
  if (b < 1) return find(a)->clear();
  GameWindow& first = *find(a);
  GameWindow& second = *find(b);
  std::swap(first, second);
  // Whole windows trade places, then the ids are traded back to fit the new positions.
  std::swap(first.id, second.id);
}

// Writes just the windows in the list, without padding to a minimum count.
std::vector<lcf::SaveCExtWindow> GameWindows::to_save() const {
  std::vector<lcf::SaveCExtWindow> saved;
  saved.reserve(list.size());
  for (const GameWindow& window : list) saved.push_back(window.to_save());
  return saved;
}

void GameWindows::load_save(std::span<const lcf::SaveCExtWindow> saved, GameLog& log) {
  constexpr auto kCap = static_cast<std::size_t>(limits::kMaxPictureId);
  if (saved.size() > kCap) {
    log.log(lcf::LogLevel::Warning,
            fmt::format("GameWindows: {} saved windows beyond the limit {} dropped", saved.size() - kCap, kCap));
    // Shortens the view only; the first kCap windows are kept and the caller's data is not
    // changed.
    saved = saved.first(kCap);
  }
  // The old windows go even when nothing was saved, so an empty save leaves an empty list.
  list.clear();
  list.reserve(saved.size());
  for (const lcf::SaveCExtWindow& window : saved) list.push_back(GameWindow::from_save(window));
}

}  // namespace corvalen::runtime
