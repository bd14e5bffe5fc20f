/*
 * Keeps a name as UTF-8 bytes and edits it at its end in whole characters. Adding and erasing both
 * rely on one walk over the text, so the length limit and the erased character agree on where
 * characters begin. Each change redraws the whole name.
 */
#include "scenes/windows/name_edit.hpp"

#include "lcf/text/unicode.hpp"

namespace corvalen::scenes {

namespace {

// How many characters a text has and where its last one starts.
struct CharacterWalk {
  std::int32_t count = 0;
  std::size_t last_start = 0;
};
CharacterWalk walk_characters(std::string_view text) {
  CharacterWalk walk;
  // A three-byte character followed by "a" gives a count of 2 and a last start of 3. An empty text
  // gives 0 for both.
  for (std::size_t at = 0; at < text.size(); ++walk.count) {
    std::size_t length = 1;
    lcf::next_code_point(text.substr(at), length);
    walk.last_start = at;
    at += length;
  }
  return walk;
}

}  // namespace

std::int32_t character_count(std::string_view text) { return walk_characters(text).count; }

NameEditWindow NameEditWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) {
  NameEditWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.refresh(game);
  return w;
}

void NameEditWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  draw_text(game, 2, 2, 0, name);
}

void NameEditWindow::append(const runtime::GameParts& game, std::string_view text) {
  if (character_count(name) >= max_length) return;
  name += text;
  refresh(game);
}

bool NameEditWindow::erase_last(const runtime::GameParts& game) {
  if (name.empty()) return false;
  // A malformed tail goes the way it was counted.
  name.erase(walk_characters(name).last_start);
  refresh(game);
  return true;
}

}  // namespace corvalen::scenes
