// The name being typed, at most `max_length` characters (Unicode scalar
// values, whatever their bytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct NameEditWindow : Window {
  std::string name;
  std::int32_t max_length = 12;

  // Empty and drawn.
  static NameEditWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height);
  void refresh(const runtime::GameParts& game);
  // Appends while the name is shorter than the maximum.
  void append(const runtime::GameParts& game, std::string_view text);
  // Removes the last character; false for an empty name.
  bool erase_last(const runtime::GameParts& game);
};

// The characters of a text, each a Unicode scalar value (a malformed
// sequence counts as one).
std::int32_t character_count(std::string_view text);

}  // namespace corvalen::scenes
