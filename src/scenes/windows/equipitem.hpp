// The inventory's items that fit one equipment slot of an actor, in two
// columns with their counts, ending with an empty entry that takes the
// slot's item off.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::scenes {

struct EquipItemWindow : ListEntries {
  // The last entry is always 0, the empty one.
  std::vector<std::int32_t> items{0};
  std::int32_t actor_id = 0;
  // 0..4; others list nothing.
  std::int32_t slot_index = 0;

  // Two columns, no cursor, listed.
  static EquipItemWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t actor_id, std::int32_t slot_index);
  void refresh(const runtime::GameParts& game);
  // The item id under the cursor: 0 for the empty entry or no cursor.
  std::int32_t selected_item() const;
};

// Whether the item may go into the actor's slot: its type fits (a second
// weapon for a two-weapon actor, never a two-handed one) and the actor may
// equip it.
bool fits_equip_slot(const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t slot_index,
                     std::int32_t item_id);

}  // namespace corvalen::scenes
