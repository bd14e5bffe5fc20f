// One slot of the save and load screens: 320 x 64, showing the slot's label
// and, for a save, the hero's name, level and HP and up to four faces; a
// save that cannot be read shows "Savegame corrupted".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lcf/save/save_title.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct SaveFace {
  std::string name;
  std::int32_t index = 0;
};

struct SaveFileWindow : Window {
  static constexpr std::int32_t kWidth = 320;
  static constexpr std::int32_t kHeight = 64;

  // 0-based (0..14).
  std::int32_t slot_index = 0;
  bool has_save = false;
  bool corrupted = false;
  std::string hero_name;
  std::int32_t hero_level = 0;
  std::int32_t hero_hp = 0;
  std::array<SaveFace, 4> faces;

  // An empty slot at (x, y) with contents of 304 x 48.
  static SaveFileWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t slot_index);
  // Takes the summary of a save in this slot.
  void fill(const lcf::SaveTitle& title);
  // Draws the slot into the cleared contents.
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
