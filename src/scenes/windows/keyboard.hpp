// The on-screen keyboard of the name input: nine rows of ten keys, rows
// 0-7 one character each, row 8 three buttons (the page switch, "Space"
// and "Done"). Page 1 holds symbols and accented letters, every other
// page value the letters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

inline constexpr std::int32_t kKeyboardRows = 9;
inline constexpr std::int32_t kKeyboardColumns = 10;
inline constexpr std::int32_t kKeyboardButtonRow = 8;
inline constexpr std::uint8_t kSymbolPage = 1;

using KeyboardPage = std::array<std::array<std::string_view, kKeyboardColumns>, kKeyboardRows>;
extern const KeyboardPage kLetterPage;
extern const KeyboardPage kSymbolPageKeys;

// The key texts that name the buttons of row 8.
inline constexpr std::string_view kSymbolKey = "Symbol";
inline constexpr std::string_view kLetterKey = "Letter";
inline constexpr std::string_view kSpaceKey = "Space";
inline constexpr std::string_view kDoneKey = "Done";

struct KeyboardWindow : Window {
  std::string done_label{kDoneKey};
  std::string space_label{kSpaceKey};
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::uint8_t keyboard_page = 0;

  // `page` 0..3 is taken, others start on page 0; drawn at once.
  static KeyboardWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t page);
  const KeyboardPage& page() const;
  void refresh(const runtime::GameParts& game);
  // The cursor moves while active (UP, DOWN, LEFT, RIGHT, wrapping).
  void update(const runtime::GameParts& game);
  // The text under the cursor: a character, a button's key text or empty.
  std::string_view selected() const;

 private:
  std::int32_t key_width() const;
  void place_cursor();
};

}  // namespace corvalen::scenes
