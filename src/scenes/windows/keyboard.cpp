/*
 * Draws a page of keys, moves a cursor over them and reports the key under it. The row and column
 * are the shared state: update changes them, place_cursor turns them into a rectangle and selected
 * reads them. Row 8 needs its own handling throughout, because its three buttons span several
 * columns. Choosing a key or switching the page is left to the caller, who has to refresh after
 * changing the page or a label.
 */
#include "scenes/windows/keyboard.hpp"

#include "runtime/input/input_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;

constexpr std::int32_t kKeyRowHeight = 15;
// Row 8's buttons start at these columns: page switch, space, done.
constexpr std::int32_t kSpaceColumn = 3;
constexpr std::int32_t kDoneColumn = 7;

// The button of row 8 covering a column: its first column and its width.
struct Button {
  std::int32_t first = 0;
  std::int32_t columns = 0;
};
// Columns 0 to 2 give {0, 3}, 3 to 6 give {3, 4} and 7 to 9 give {7, 3}. The last row of both key
// tables has its texts at the same starts, so the tables and the constants have to change
// together.
Button button_at(std::int32_t column) {
  if (column < kSpaceColumn) return {0, kSpaceColumn};
  if (column < kDoneColumn) return {kSpaceColumn, kDoneColumn - kSpaceColumn};
  return {kDoneColumn, kKeyboardColumns - kDoneColumn};
}

}  // namespace

// clang-format off
const KeyboardPage kLetterPage = {{
    {"A", "B", "C", "D", "E", "a", "b", "c", "d", "e"},
    {"F", "G", "H", "I", "J", "f", "g", "h", "i", "j"},
    {"K", "L", "M", "N", "O", "k", "l", "m", "n", "o"},
    {"P", "Q", "R", "S", "T", "p", "q", "r", "s", "t"},
    {"U", "V", "W", "X", "Y", "u", "v", "w", "x", "y"},
    {"Z", "z", "0", "1", "2", "3", "4", "5", "6", "7"},
    {"8", "9", "-", "_", "!", "?", ".", ",", "'", "\""},
    {"(", ")", "[", "]", "+", "=", "*", "/", ":", ";"},
    {kSymbolKey, "", "", kSpaceKey, "", "", "", kDoneKey, "", ""},
}};

const KeyboardPage kSymbolPageKeys = {{
    {"!", "@", "#", "$", "%", "^", "&", "*", "(", ")"},
    {"-", "_", "=", "+", "[", "]", "{", "}", "\\", "|"},
    {";", ":", "'", "\"", ",", ".", "<", ">", "/", "?"},
    {"~", "`", "0", "1", "2", "3", "4", "5", "6", "7"},
    {"8", "9", "A", "E", "I", "O", "U", "a", "e", "i"},
    {"o", "u", "Ä", "Ö", "Ü", "ä", "ö", "ü", "ß", "Ñ"},
    {"ñ", "Ç", "ç", "É", "é", "È", "è", "Ê", "ê", "À"},
    {"à", "Â", "â", "Ô", "ô", "Û", "û", "Î", "î", "€"},
    {kLetterKey, "", "", kSpaceKey, "", "", "", kDoneKey, "", ""},
}};
// clang-format on

KeyboardWindow KeyboardWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, std::int32_t page) {
  KeyboardWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  // The range is checked before the value is narrowed to 8 bits; otherwise 257 would become 1 and
  // open the symbol page.
  w.keyboard_page = page >= 0 && page <= 3 ? static_cast<std::uint8_t>(page) : 0;
  w.refresh(game);
  return w;
}

const KeyboardPage& KeyboardWindow::page() const {
  return keyboard_page == kSymbolPage ? kSymbolPageKeys : kLetterPage;
}

// The division drops the rest: a width of 320 gives 304 / 10 = 30 pixels a key and leaves 4 unused
// at the right.
std::int32_t KeyboardWindow::key_width() const { return (width - 16) / kKeyboardColumns; }

void KeyboardWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const KeyboardPage& keys = page();
  const std::int32_t kw = key_width();
  for (std::int32_t r = 0; r < kKeyboardRows; ++r) {
    for (std::int32_t c = 0; c < kKeyboardColumns; ++c) {
      std::string_view key = keys[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // In row 8 the empty texts are the columns a button covers beyond its first.
      if (key.empty()) continue;
      // The labels replace only the drawn text; selected still returns the key constants, whatever
      // the labels say.
      if (key == kSpaceKey) key = space_label;
      if (key == kDoneKey) key = done_label;
      draw_text(game, kw * c + 4, kKeyRowHeight * r + 1, 0, key);
    }
  }
  place_cursor();
}

void KeyboardWindow::place_cursor() {
  const std::int32_t kw = key_width();
  if (row == kKeyboardButtonRow) {
    const Button b = button_at(column);
    set_cursor_rect({kw * b.first, kKeyRowHeight * row, kw * b.columns, kKeyRowHeight});
  } else {
    set_cursor_rect({kw * column, kKeyRowHeight * row, kw, kKeyRowHeight});
  }
}

void KeyboardWindow::update(const runtime::GameParts& game) {
  Window::update(game);
  if (!active) return;
  const runtime::InputState& input = game.input;
  const bool buttons = row == kKeyboardButtonRow;
  if (input.is_repeated(InputButton::DOWN)) {
    row = (row + 1) % kKeyboardRows;
  } else if (input.is_repeated(InputButton::UP)) {
    // Adding the row count first keeps the remainder from going negative: row 0 goes to 8.
    row = (row + kKeyboardRows - 1) % kKeyboardRows;
  } else if (input.is_repeated(InputButton::RIGHT)) {
    if (buttons) {
      const Button b = button_at(column);
      // Coming from another row, the column can lie anywhere inside a button, so the step starts
      // from the button's end: column 4 lies in 3 to 6 and moves to 7, and the last button ends at
      // 10 and wraps to 0.
      column = b.first + b.columns == kKeyboardColumns ? 0 : b.first + b.columns;
    } else {
      column = (column + 1) % kKeyboardColumns;
    }
  } else if (input.is_repeated(InputButton::LEFT)) {
    if (buttons) {
      const Button b = button_at(column);
      // The column just before this button belongs to the previous one: from column 8 the button
      // starts at 7, column 6 lies in the one starting at 3, and 3 is taken.
      column = b.first == 0 ? kDoneColumn : button_at(b.first - 1).first;
    } else {
      column = (column + kKeyboardColumns - 1) % kKeyboardColumns;
    }
  } else {
    return;
  }
  play_system_se(game, kCursorSe);
  place_cursor();
}

std::string_view KeyboardWindow::selected() const {
  if (row == kKeyboardButtonRow) {
    const Button b = button_at(column);
    // The switch names the page it leads to, not the one shown.
    if (b.first == 0) return keyboard_page == kSymbolPage ? kLetterKey : kSymbolKey;
    return b.first == kSpaceColumn ? kSpaceKey : kDoneKey;
  }
  if (row < 0 || row >= kKeyboardRows || column < 0 || column >= kKeyboardColumns) return {};
  return page()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace corvalen::scenes
