// The windows about one actor's equipment that the equip and status
// screens share: the four battle parameters with a preview of what a
// highlighted item would give, and the five equipment slots.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/displayed_parameters.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

// Equipment slots by index (slot number = index + 1) and the item type
// each takes.
inline constexpr std::int32_t kEquipSlots = 5;

// The four parameter terms (colour 1) at (0, y0 + 16 k) with the values
// right-aligned at `value_right` (colour 0); with a `label_width` of 0 or
// more, a term is cut to whole characters within it.
void draw_parameter_rows(Window& window, const runtime::GameParts& game, const ParameterValues& values, std::int32_t y0,
                         std::int32_t value_right, std::int32_t label_width = -1);

// The slot's term in colour 1: the second slot says `weapon` for an actor
// with two weapons; indices past the slots draw nothing.
void draw_equip_slot_label(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                           std::int32_t y, std::int32_t slot_index);

// The actor's name and parameters; with the preview, "->" and the values
// the highlighted item would give, in colour 2 above the current value, 3
// below it, 0 equal. The columns follow the widest term in the current
// font: with short terms the value ends at 68 and the preview at 108;
// longer ones push the value, arrow and preview right, within the
// contents, and a term too long even then is cut short before its value.
struct EquipStatusWindow : Window {
  std::int32_t actor_id = 0;
  ParameterValues preview{};
  bool show_name = true;
  bool show_preview = false;
  void refresh(const runtime::GameParts& game);
};

// The five slots with the items worn, in colour 3 while the equipment is
// locked.
struct EquipWindow : SelectableWindow {
  std::int32_t actor_id = 0;
  // 0: the slot is empty (or holds no item).
  std::array<std::int32_t, kEquipSlots> item_ids{};

  // Five rows with the cursor on the first, drawn; the page buttons do
  // not move it (the screens page through the members with them).
  static EquipWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t actor_id);
  void refresh(const runtime::GameParts& game);
  // The item id in the slot under the cursor, 0 for none.
  std::int32_t selected_item() const;
};

}  // namespace corvalen::scenes
