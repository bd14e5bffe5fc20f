// A one-line window showing a text (a description, a hint); it can scroll
// a text wider than the window as a marquee, wrapping around or bouncing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct HelpWindow : Window {
  std::string text;
  // The colour the marquee redraws in.
  std::int32_t colour = 0;
  // Where appended text starts.
  std::int32_t pen_x = 0;
  std::int32_t text_width = 0;
  std::int32_t scroll = 0;
  std::int32_t frame_count = 0;
  bool bounce_back = false;
  // The current text was drawn centred (by the battle).
  bool centred = false;
  // 0 off, 2 wrap around, other values bounce.
  std::uint8_t marquee = 0;

  static HelpWindow make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // With the System graphic and frame setting loaded now (the menus).
  static HelpWindow with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height);
  // The same text again (left-aligned in colour 0) draws nothing.
  void set_text(const runtime::GameParts& game, std::string_view new_text);
  void append_text(const runtime::GameParts& game, std::string_view more);
  void update(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
