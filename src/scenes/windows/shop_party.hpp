// The first four party members as walking sprites for the item in the
// shop: members who can equip or use it walk, the others stand half
// transparent; equipment gets a marker comparing it with what is worn
// ("E" worn, "+" better, "-" worse, "=" equal).
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct ShopPartyWindow : Window {
  // 0: none.
  std::int32_t item_id = 0;
  // 0..59; the walk shows a new step every 15.
  std::int32_t anim_counter = 0;

  static ShopPartyWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height);
  void refresh(const runtime::GameParts& game);
  // Takes the item and redraws when it is another one.
  void show_item(const runtime::GameParts& game, std::int32_t id);
  // One frame of the walk: redraws on each new step.
  void advance(const runtime::GameParts& game);

 private:
  void draw_member(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t slot);
};

}  // namespace corvalen::scenes
