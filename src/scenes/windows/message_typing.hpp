// The text engine of the message box: wrapping lines to the window and
// the fonts and settings a frame of typing runs with.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/text/font.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/message.hpp"

namespace corvalen::scenes {

struct MessageWindow::Typing {
  gfx::SharedFont main;
  gfx::SharedFont exfont;
  std::shared_ptr<gfx::Bitmap> system;
  char32_t escape = U'\\';
  bool maniac = false;
};

MessageWindow::Typing typing_for(const MessageWindow& window, const runtime::GameParts& game);

// The character that starts a message code in the game's encoding.
char32_t message_escape(const runtime::GameParts& game);

// The line cut into pieces no wider than `limit`: after the last space
// that fits, before a CJK character or a word without a space that does
// not, a too-wide first token alone; spaces after a space break are
// dropped.
std::vector<std::string_view> wrap_message_line(std::string_view line, std::int32_t limit, const gfx::Font& main,
                                                const gfx::Font& exfont, char32_t escape);

// The last character of a non-empty text is a space or a newline.
bool ends_with_space_or_newline(std::string_view text);

}  // namespace corvalen::scenes
